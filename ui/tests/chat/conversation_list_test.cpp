// The conversation list follows the store: what any writer changes in the
// conversations collection shows without anyone reloading the list, and the
// list read again keeps its rows meanwhile.

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include "qt_gtest_printers.hpp"

#include "app/wiring/app_objects.hpp"
#include "core/store/store_error.hpp"
#include "event_wait.hpp"
#include "features/chat/conversations.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

// The store's repository, counting the reads of the whole list.
class CountingRepository : public ConversationRepository {
public:
    // Wraps the real repository and forwards each call to it, so tests see true store behaviour
    // and only the whole-list reads are counted.
    explicit CountingRepository(std::shared_ptr<ConversationRepository> stored) : stored_(std::move(stored)) {}

    int listReads = 0;

    DeletionMark deletionMark() const override { return stored_->deletionMark(); }
    QCoro::Task<Conversation> createConversation(QString title, DeletionMark since) override {
        return stored_->createConversation(title, since);
    }
    QCoro::Task<std::optional<Conversation>> getConversationById(QString id) override {
        return stored_->getConversationById(id);
    }
    QCoro::Task<QList<Conversation>> getAllConversations() override {
        // The method is no coroutine, so the count rises when the call is made and not when the
        // returned task is awaited.
        ++listReads;
        return stored_->getAllConversations();
    }
    QCoro::Task<> updateConversation(Conversation conversation, DeletionMark since) override {
        return stored_->updateConversation(conversation, since);
    }
    QCoro::Task<> addMessage(QString id, Message message, DeletionMark since) override {
        return stored_->addMessage(id, message, since);
    }
    QCoro::Task<QList<Message>> getMessages(QString id) override { return stored_->getMessages(id); }
    QCoro::Task<std::optional<ConversationWithMessages>> getConversationWithMessages(QString id) override {
        return stored_->getConversationWithMessages(id);
    }
    QCoro::Task<> deleteConversation(QString id) override { return stored_->deleteConversation(id); }

private:
    std::shared_ptr<ConversationRepository> stored_;
};

class ConversationList : public ::testing::Test {
protected:
    // Waits for the first read, so each test starts from a finished load and a later read can be
    // counted on its own. EXPECT is used because the fatal ASSERT macros return from the function,
    // which a constructor does not allow.
    ConversationList() {
        repository = std::make_shared<CountingRepository>(objects.conversationRepository());
        // The list gets the counting repository and also the store itself, so writes made directly
        // to the store can reach it too.
        conversations = std::make_unique<Conversations>(repository, objects.store()->store());
        EXPECT_TRUE(processEventsUntil([&] { return !conversations->loading(); }));
    }

    // "id: title" of each row, top first.
    QStringList listed() const {
        // Reads through the model's roles, as a view would, and so covers the data the model
        // exposes and its row order.
        const ConversationListModel& model = *conversations->model();
        using Role = ConversationRow::Role;
        QStringList rows;
        for (int row = 0; row < model.count(); ++row) {
            rows << model.data(model.index(row), static_cast<int>(Role::conversationId)).toString() + ": " +
                        model.data(model.index(row), static_cast<int>(Role::title)).toString();
        }
        return rows;
    }

    // The order matters: the store is opened on root, so root comes first, and conversations is
    // destroyed before the repository and objects it was built from.
    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    std::shared_ptr<CountingRepository> repository;
    std::unique_ptr<Conversations> conversations;
};

TEST_F(ConversationList, ShowsEveryChangeOfTheStoreAndNeverEmptiesMeanwhile) {
    ConversationListModel& model = *conversations->model();
    // The spies are attached after the first load, so the counts checked at the end cover just the
    // changes made here.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy loadingChanges(conversations.get(), &Conversations::loadingChanged);
    const Conversation first = waitForTask(repository->createConversation("New Conversation", repository->deletionMark()));
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{first.id + ": New Conversation"}; }));
    // Started once the first row is shown, so it watches the reloads caused by the second
    // conversation and the new title.
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);

    const Conversation second = waitForTask(repository->createConversation("New Conversation", repository->deletionMark()));
    // One second after the second conversation's time, so the first must move to the top. The
    // expected order thus checks the sorting as well as the new title.
    waitForTask(repository->updateConversation(first.copyWith(second.lastModifiedAt.addSecs(1), QStringLiteral("Launch Date")), repository->deletionMark()));
    ASSERT_TRUE(processEventsUntil([&] {
        return listed() == QStringList{first.id + ": Launch Date", second.id + ": New Conversation"};
    })) << "a generated title shows at once";
    EXPECT_EQ(removals.count(), 0) << "a reload keeps the rows it had";

    waitForTask(repository->deleteConversation(first.id));
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{second.id + ": New Conversation"}; }));

    EXPECT_EQ(resets.count(), 0) << "rows are replaced by id, never all at once";
    EXPECT_EQ(loadingChanges.count(), 0) << "only the first read shows as loading";
}

TEST_F(ConversationList, ChangesOfOneTurnAreReadOnce) {
    const int readsBefore = repository->listReads;
    // Each write is in place when the call returns; no event is handled in between.
    for (int i = 0; i < 5; ++i) {
        // Writes to the store directly, past the repository, so the list can learn of it only from
        // the store. The times run from 0 to 4 milliseconds, which makes "4" the newest.
        objects.store()->store().set(
            chat_documents::conversations, QString::number(i),
            chat_documents::conversationToJson(Conversation{QString::number(i), "T", std::nullopt, std::nullopt,
                                                            QDateTime::fromMSecsSinceEpoch(i),
                                                            QDateTime::fromMSecsSinceEpoch(i)}));
    }
    ASSERT_TRUE(processEventsUntil([&] { return listed().size() == 5; }));
    // Five writes before the event loop runs again lead to a single further read: the
    // notifications must be gathered, not answered one by one.
    EXPECT_EQ(repository->listReads, readsBefore + 1);
    // The latest modification comes first.
    EXPECT_EQ(listed().first(), "4: T");
}

// Table: a delete that the file system refuses, per collection, says what
// it left, and leaves every message readable where it says the conversation
// is kept.
struct RefusedDelete {
    const char* name;
    QStringList collections;  // refusing, "" for the store's root
    // One fault is applied to each of the named collections.
    StoreFaults::Fault fault;
    bool listed;           // the conversation afterwards
    // Counted as files in the messages folder, so messages whose conversation is gone still show.
    qsizetype messagesLeft;  // of its two
    QString told;          // the end of what the user is told; empty: nothing
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const RefusedDelete& row, std::ostream* os) { *os << row.name; }

// Adds the parameter to the list fixture, so each case gets its own temporary root, store and
// list.
class RefusedDeletes : public ConversationList, public ::testing::WithParamInterface<RefusedDelete> {};

TEST_P(RefusedDeletes, SayWhatTheyLeft) {
    const RefusedDelete& row = GetParam();
    const Conversation conversation = waitForTask(repository->createConversation("Kept", repository->deletionMark()));
    for (const QString id : {"m1", "m2"}) {
        waitForTask(repository->addMessage(conversation.id,
                                           Message{id, "hi", MessageRole::user, QDateTime::fromMSecsSinceEpoch(1),
                                                   std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                           repository->deletionMark()));
    }
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{conversation.id + ": Kept"}; }));
    StoreFaults faults;
    for (const QString& collection : row.collections) {
        faults.set(collection, row.fault);
    }
    // Set only after the conversation and both messages are stored and the row is shown, since the
    // faults would also refuse those writes.
    objects.store()->store().setFaults(faults);
    QSignalSpy failures(conversations.get(), &Conversations::deleteFailed);
    QSignalSpy deletions(conversations.get(), &Conversations::conversationDeleted);

    conversations->deleteConversation(conversation.id);

    // Either signal ends the wait, but one delete can send both: with the messages read-only the
    // conversation is deleted and a failure is told. The further round of events lets a second
    // signal arrive before the counts are checked.
    ASSERT_TRUE(processEventsUntil([&] { return failures.count() + deletions.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(deletions.count(), row.listed ? 0 : 1);
    if (row.told.isEmpty()) {
        EXPECT_EQ(failures.count(), 0);
    } else {
        ASSERT_EQ(failures.count(), 1);
        // Only the end is compared, because the start of the text is not fixed by the table.
        EXPECT_TRUE(failures.at(0).at(0).toString().endsWith(row.told)) << failures.at(0).at(0).toString().toStdString();
    }
    // Asks the store and not the list, so the outcome is checked apart from what is displayed.
    EXPECT_EQ(waitForTask(repository->getConversationById(conversation.id)).has_value(), row.listed);
    EXPECT_EQ(QDir(root.filePath("messages")).entryList(QDir::Files).size(), row.messagesLeft);
    if (row.listed) {
        EXPECT_EQ(waitForTask(repository->getMessages(conversation.id)).size(), 2) << "every message readable";
    }
    // The list catches up through the event loop, hence the wait. For a kept conversation the
    // condition is one row; for a deleted one it is any other count, which here means the row has
    // gone.
    EXPECT_TRUE(processEventsUntil([&] { return (conversations->model()->count() == 1) == row.listed; }));
}

// The cases differ in where the delete is stopped. A read-only conversations collection keeps the
// conversation and both message files. With read-only messages the conversation goes but its two
// files stay. A full disk refuses nothing that a delete needs, so nothing is left and nothing is
// told. The last argument turns each name into the test's suffix, which must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedDeletes,
    ::testing::Values(
        RefusedDelete{"ConversationsReadOnly", {"conversations"}, StoreFaults::Fault::readOnly, true, 2,
                      ": Read-only file system. The conversation is kept: check that the data folder can be "
                      "written to, then delete it again."},
        RefusedDelete{"MessagesReadOnly", {"messages"}, StoreFaults::Fault::readOnly, false, 2,
                      ": Read-only file system. The conversation is deleted, but some of its messages are still in "
                      "the data folder: check that it can be written to, then use Delete All Data to remove them."},
        RefusedDelete{"DiskFull", {"", "conversations", "messages"}, StoreFaults::Fault::full, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
