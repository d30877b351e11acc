// A deletion wins over every write whose action began before it, whatever
// the write read or awaited in between: each row begins a write's action,
// lets the user delete something, then makes the write with the moment its
// action began. The store refuses it with its own exception, and nothing of
// it is on disk or listed.

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <gtest/gtest.h>

#include "app/wiring/app_objects.hpp"
#include "core/store/store_error.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

// Small fixed times instead of the clock keep the documents the same on every run.
QDateTime at(qint64 milliseconds) { return QDateTime::fromMSecsSinceEpoch(milliseconds); }

Message message(const QString& id) {
    return Message{id, "hi", MessageRole::user, at(1), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// The members are public because the write functions in the table below are not part of the class
// and reach the repositories through a reference to it. root comes before objects, whose store
// lies in it.
class DeletionWins : public ::testing::Test {
public:
    // Conversation c1 and source s1 are stored before a test takes its mark, so the deletions have
    // something real to remove.
    DeletionWins() {
        store().set(chat_documents::conversations, "c1",
                    chat_documents::conversationToJson(Conversation{"c1", "T", std::nullopt, std::nullopt, at(1), at(1)}));
        ContextSource source{"s1", ContextSourceType::snippet, "Plan"};
        source.content = "# Plan";
        waitForTask(sources->save(source));
    }

    const DocumentStore& store() { return objects.store()->store(); }
    QStringList files(const QString& collection) const {
        // Hidden files count too, so a leftover whose name starts with a dot is seen. A collection
        // whose directory does not exist gives an empty list, the same as an empty one.
        return QDir(root.filePath(collection)).entryList(QDir::Files | QDir::Hidden);
    }
    QStringList pendingFiles() const { return files(DocumentStore::pendingWritesDirectory()); }

    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    std::shared_ptr<ConversationRepository> conversations = objects.conversationRepository();
    std::shared_ptr<ContextSourceRepository> sources = objects.contextSourceRepository();
};

struct Write {
    const char* name;
    // The write, made with the moment its action began.
    std::function<QCoro::Task<>(DeletionWins&, DeletionMark)> run;
    const char* collection;  // where nothing of it may be
    QString left;            // what that collection still holds afterwards
};

// A way of deleting, run to its end between the taking of the mark and the write.
struct Deletion {
    const char* name;
    std::function<QCoro::Task<>(AppObjects&)> run;
    bool takesTheWritesCollection;  // deletes the whole collection the write is in
};

struct Row {
    Write write;
    Deletion deletion;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.write.name << " / " << row.deletion.name; }

// DeletionWins is already a test fixture, so only the parameter is mixed in; the plain tests at
// the end share the same base without one.
class DeletionAfterTheWriteBegan : public DeletionWins, public ::testing::WithParamInterface<Row> {};

TEST_P(DeletionAfterTheWriteBegan, RefusesTheWriteWithItsOwnErrorAndLeavesNothing) {
    const Row& row = GetParam();
    // Taken before the deletion: this is what places the start of the write ahead of it. A mark
    // taken after it would let the write through, as a later test shows.
    const DeletionMark began = store().deletionMark();
    waitForTask(row.deletion.run(objects));

    EXPECT_THROW(waitForTask(row.write.run(*this, began)), DocumentDeletedMeanwhile);

    // An empty left must become an empty list, not a list of one empty name. Where the deletion
    // takes the whole collection, left does not count: a new source beside s1 leaves nothing once
    // all data is deleted.
    const QStringList left = row.deletion.takesTheWritesCollection || row.write.left.isEmpty()
                                 ? QStringList()
                                 : QStringList{row.write.left};
    EXPECT_EQ(files(row.write.collection), left);
    EXPECT_TRUE(pendingFiles().isEmpty()) << "the refused write took its temporary file with it";
}

const Write titleOfTheConversation{"the conversation's title",
                                   [](DeletionWins& test, DeletionMark began) -> QCoro::Task<> {
                                       // Named: no temporary may live across an await here.
                                       const Conversation titled{"c1", "Launch Date", std::nullopt, std::nullopt,
                                                                 at(1), at(2)};
                                       auto writing = test.conversations->updateConversation(titled, began);
                                       co_await std::move(writing);
                                   },
                                   "conversations", {}};
// Message m1 was never stored, so what refuses it is the deletion of the conversation it belongs
// to, not of the message itself.
const Write messageOfTheConversation{"a message of the conversation",
                                     [](DeletionWins& test, DeletionMark began) -> QCoro::Task<> {
                                         auto writing = test.conversations->addMessage("c1", message("m1"), began);
                                         co_await std::move(writing);
                                     },
                                     "messages", {}};
// This conversation does not exist yet when the deletion runs, so no deletion of a single document
// can cover it; it is paired only with the deletion of all data.
const Write newConversation{"a new conversation",
                            [](DeletionWins& test, DeletionMark began) -> QCoro::Task<> {
                                auto writing = test.conversations->createConversation("New Conversation", began);
                                co_await std::move(writing);
                            },
                            "conversations", {}};
// A builder save of a snippet source: the store's write, as the saver makes it.
std::function<QCoro::Task<>(DeletionWins&, DeletionMark)> builderSave(QString id, QString content) {
    // Captured by value because the function outlives the call that makes it. The coroutine reads
    // id and content from the lambda object, which must therefore live until the task is done;
    // here the test's parameter holds it.
    return [id, content](DeletionWins& test, DeletionMark began) -> QCoro::Task<> {
        ContextSource source{id, ContextSourceType::snippet, "Plan"};
        source.content = content;
        auto writing = test.sources->save(source, began);
        co_await std::move(writing);
    };
}

// Writes to the id that theSource deletes, with other content than the stored one: were it let
// through, s1 would be back on disk.
const Write builderSaveOfTheSource{"a builder save of the source", builderSave("s1", "# Plan\n- ship"),
                                   "context_sources", {}};
const Write builderSaveOfANewSource{"a builder save of a new source", builderSave("new", "# Notes"),
                                    "context_sources", "s1"};

const Deletion theConversation{
    "the conversation deleted",
    [](AppObjects& objects) { return objects.conversationRepository()->deleteConversation("c1"); }, false};
const Deletion theSource{
    "the source deleted",
    [](AppObjects& objects) -> QCoro::Task<> {
        auto removing = objects.contextSourceRepository()->remove("s1");
        co_await std::move(removing);
    },
    false};
// True, since clearing the store also takes documents the write never named, such as s1 beside a
// new source.
const Deletion allData{"all data deleted", [](AppObjects& objects) { return objects.clearStore(); }, true};

// A write is paired only with deletions that cover it: that of its own conversation or source,
// where there is one, and that of all data.
INSTANTIATE_TEST_SUITE_P(Rows, DeletionAfterTheWriteBegan,
                         ::testing::Values(Row{titleOfTheConversation, theConversation},
                                           Row{titleOfTheConversation, allData},
                                           Row{messageOfTheConversation, theConversation},
                                           Row{messageOfTheConversation, allData},
                                           Row{newConversation, allData},
                                           Row{builderSaveOfTheSource, theSource},
                                           Row{builderSaveOfTheSource, allData},
                                           Row{builderSaveOfANewSource, allData}));

TEST_F(DeletionWins, AWriteBegunAfterTheDeletionIsMadeAsBefore) {
    waitForTask(sources->remove("s1"));
    ContextSource source{"s1", ContextSourceType::snippet, "Plan"};
    source.content = "# Plan again";
    // The mark is taken after the removal, so the same id can be written again: a deletion refuses
    // earlier writes but does not block the id for good.
    waitForTask(sources->save(source, store().deletionMark()));
    EXPECT_EQ(files("context_sources"), QStringList{"s1"});
}

// The deletion may run on another thread than the write's last step; the
// write still sees it.
TEST_F(DeletionWins, ADeletionOnAnotherThreadWinsAsWell) {
    const DeletionMark began = store().deletionMark();
    const std::shared_ptr<LocalStore> local = objects.store();
    // The job holds its own shared pointer to the store. Waiting for it fixes the order: the
    // removal is complete before the message is written. It goes straight to the store, past the
    // repository, and must still be enough to refuse a message of that conversation.
    QtConcurrent::run([local] { local->store().remove(chat_documents::conversations, "c1"); }).waitForFinished();

    EXPECT_THROW(waitForTask(conversations->addMessage("c1", message("m1"), began)), DocumentDeletedMeanwhile);
    EXPECT_TRUE(files("messages").isEmpty());
}

}  // namespace
