/*
 * Checks, through the application's real objects over a temporary directory, how conversations and
 * messages are stored, listed, damaged, copied and deleted. The fixture builds one application on
 * a store in that directory and hands out its two repositories. Tests put data in by three routes:
 * through a repository, through the store beneath it, or as raw files that go past both.
 * Conversation files written by the third route are listed only after another application is
 * started over the same directory, so many tests ask for a new start before they read. Results are
 * then checked both in what the repositories return and in the bytes left on disk.
 */
#include <QThreadPool>
#include <QUuid>
#include <gtest/gtest.h>
#include <list>

#include "app/wiring/app_objects.hpp"
#include "core/errors/document_decode_error.hpp"
#include "core/store/store_error.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/chat/data/conversation_repository_impl.hpp"
#include "event_wait.hpp"
#include "message_capture.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

// The result is in local time, which matters wherever whole entities are compared: their equality
// looks at the kind of time zone as well as the instant.
QDateTime at(qint64 milliseconds) { return QDateTime::fromMSecsSinceEpoch(milliseconds); }

// The four empty fields are the conversation id, provider, model name and token count. With no
// conversation id of its own, the message belongs to whichever conversation addMessage is given.
Message message(const QString& id, qint64 milliseconds, const QString& content = "hi") {
    return Message{id, content, MessageRole::user, at(milliseconds), std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt};
}

class ConversationRepositoryTest : public ::testing::Test {
protected:
    ConversationRepositoryTest() {
        conversations = objects.conversationRepository();
        messages = objects.messageRepository();
    }

    // Writes through the store and not the repository, so lastModified lands on disk exactly as
    // given and tests can rely on it for ordering. Calling it again with the same id replaces the
    // document.
    Conversation storedConversation(const QString& id, qint64 lastModified) {
        Conversation conversation{id, "T " + id, std::nullopt, std::nullopt, at(1000), at(lastModified)};
        objects.store()->store().set(chat_documents::conversations, id, chat_documents::conversationToJson(conversation));
        return conversation;
    }

    // The repository as the application makes it at its next start, over the
    // same files.
    std::shared_ptr<ConversationRepository> repositoryOfANewStart() {
        // Each call builds a further AppObjects and keeps it until the fixture ends, so the
        // repository it returns does not outlive the application it came from. Earlier starts stay
        // alive beside it.
        return restarts.emplace_back(AppParts{.store = storeOn(root)}).conversationRepository();
    }

    // Declared before everything that opens a store on it: members are built in this order and
    // destroyed in reverse, so the directory is there first and goes last.
    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    std::shared_ptr<ConversationRepository> conversations;
    std::shared_ptr<MessageRepository> messages;
    // A list leaves its elements where they are when it grows, so an AppObjects that repositories
    // were taken from is not moved by a later start.
    std::list<AppObjects> restarts;
};

TEST_F(ConversationRepositoryTest, StoresDocumentsWithEveryKeyInOrder) {
    storedConversation("c1", 2000);
    // Compares whole bytes, so the order of the keys counts too, and a provider or model that is
    // not set must appear as null instead of being left out.
    EXPECT_EQ(root.read("conversations/c1"),
              QByteArray(R"({"id":"c1","title":"T c1","preferredProvider":null,"preferredModel":null,)"
                         R"("createdAt":1000,"lastModifiedAt":2000})"));

    const Message answer{"m1",      "**hi**", MessageRole::assistant, at(1500), QString("elsewhere"),
                         ModelService::ollama, "llama3.2", 4};
    waitForTask(conversations->addMessage("c1", answer, conversations->deletionMark()));
    EXPECT_EQ(root.read("messages/c1_m1"),
              QByteArray(R"({"id":"m1","conversationId":"c1","content":"**hi**","role":"assistant","timestamp":1500,)"
                         R"("modelProvider":"ollama","modelName":"llama3.2","tokenCount":4})"))
        << "stored under the conversation it was added to, not its own field";
    // The conversation's time follows the stored message; the caller does not wait for it.
    std::optional<Conversation> updated;
    EXPECT_TRUE(processEventsUntil([&] {
        updated = waitForTask(conversations->getConversationById("c1"));
        // The answer's own timestamp is 1500, below the stored 2000, so copying it into the
        // conversation would not pass; the time has to be a later one.
        return updated && updated->lastModifiedAt > at(2000);
    }));
    // The wait above does not end the test when it runs out, so this stops it before an empty
    // optional is dereferenced.
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(updated->title, "T c1");

    EXPECT_THROW(waitForTask(conversations->addMessage("ghost", message("m2", 1), conversations->deletionMark())),
                 DocumentDeletedMeanwhile);
    EXPECT_TRUE(root.read("messages/ghost_m2").isNull()) << "no message is stored that no conversation shows";
    EXPECT_TRUE(root.read("conversations/ghost").isNull()) << "no conversation is created for the message";
}

TEST_F(ConversationRepositoryTest, ATitleStoredWhileAMessageIsAddedStays) {
    const Conversation conversation = storedConversation("c1", 2000);
    // The task is kept and not awaited yet, which leaves the message's write half done while the
    // title is changed below.
    auto adding = conversations->addMessage("c1", message("m1", 1500), conversations->deletionMark());
    // Whatever the message's write reads of the conversation has been read by
    // now; the title is stored before that write goes on.
    QThreadPool::globalInstance()->waitForDone();
    // waitForDone blocked this thread without running its event loop, so pool work has ended but
    // nothing queued for this thread has gone on. That is the gap in which the title is written.
    auto titling = conversations->updateConversation(conversation.copyWith(at(3000), QStringLiteral("Launch Date")),
                                                     conversations->deletionMark());
    waitForTask(std::move(adding));
    waitForTask(std::move(titling));

    // The message's rewrite of the conversation's time follows the title's.
    std::optional<Conversation> stored;
    EXPECT_TRUE(processEventsUntil([&] {
        stored = waitForTask(conversations->getConversationById("c1"));
        // 3000 is the time handed over with the title, so a larger one shows that the message's
        // rewrite came after it.
        return stored && stored->lastModifiedAt > at(3000);
    }));
    ASSERT_TRUE(stored.has_value());
    // Had that rewrite put back the conversation it read before the title changed, this would be
    // "T c1" again.
    EXPECT_EQ(stored->title, "Launch Date");
    EXPECT_EQ(waitForTask(conversations->getMessages("c1")).size(), 1);
}

TEST_F(ConversationRepositoryTest, CreatesWithAFreshIdAndListsNewestFirst) {
    const Conversation created = waitForTask(conversations->createConversation("New Conversation", conversations->deletionMark()));
    // Text that is not a UUID parses to a null one, whose version is not Random, so a malformed id
    // fails here as well.
    EXPECT_EQ(QUuid::fromString(created.id).version(), QUuid::Random);
    EXPECT_EQ(created.createdAt, created.lastModifiedAt);
    EXPECT_EQ(waitForTask(conversations->getConversationById(created.id)), created);

    storedConversation("old", 10);
    // Millisecond 10 falls in 1970 and this value more than 31,000 years ahead, so the
    // conversation just created has to sort between the two.
    storedConversation("new", 999999999999999);
    root.write("conversations/odd", R"({"id":"../escape","title":"x","createdAt":1,"lastModifiedAt":1})");
    // The odd file was written past the store, and a running application does not list such a
    // file; a new start reads it.
    const auto all = waitForTask(repositoryOfANewStart()->getAllConversations());
    QStringList ids;
    for (const auto& conversation : all) {
        ids << conversation.id;
    }
    EXPECT_EQ(ids, (QStringList{"new", created.id, "old"})) << "the one with an unusable id is left out";
}

TEST_F(ConversationRepositoryTest, MessagesOfAConversationComeOldestFirstAndIncludeThoseNamedForIt) {
    EXPECT_TRUE(waitForTask(conversations->getMessages("c1")).isEmpty()) << "no collection at all";
    storedConversation("c1", 1);
    storedConversation("c2", 1);
    // Added latest first, so the order cannot come from insertion. File names would not give it
    // either: they sort as c1_early, c1_late, c1_legacy, while the timestamps 100, 200 and 300 put
    // legacy in the middle.
    waitForTask(conversations->addMessage("c1", message("late", 300), conversations->deletionMark()));
    waitForTask(conversations->addMessage("c1", message("early", 100), conversations->deletionMark()));
    waitForTask(conversations->addMessage("c2", message("other", 200), conversations->deletionMark()));
    // A document without "conversationId", as an earlier version stored it;
    // the repositories of the next start find it.
    root.write("messages/c1_legacy", R"({"id":"legacy","content":"old","role":"user","timestamp":200})");
    // Replaces the fixture's repository, so every read below goes to the new start.
    conversations = repositoryOfANewStart();

    const auto found = waitForTask(conversations->getMessages("c1"));
    QStringList ids;
    for (const auto& m : found) {
        ids << m.id;
    }
    EXPECT_EQ(ids, (QStringList{"early", "legacy", "late"}));
    EXPECT_EQ(found.front().conversationId, QString("c1"));
    // The message is found by the name of its file, yet its field stays empty; reading does not
    // fill it in from the name.
    EXPECT_EQ(found[1].conversationId, std::nullopt);
    EXPECT_TRUE(waitForTask(conversations->getMessages("empty")).isEmpty());

    const auto pair = waitForTask(conversations->getConversationWithMessages("c1"));
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->second, found);
    // An unknown conversation gives no pair at all, which differs from a known one with an empty
    // list of messages.
    EXPECT_EQ(waitForTask(conversations->getConversationWithMessages("missing")), std::nullopt);
}

// One damaged file must not hide every other conversation or message.
TEST_F(ConversationRepositoryTest, TheListFollowsEveryChangeMadeThroughTheStoreWithoutReadingTheFilesAgain) {
    storedConversation("c1", 10);
    // Asks the same repository each time; a new start here would read the directory again and hide
    // whether the list had kept up.
    const auto ids = [this] {
        QStringList listed;
        for (const auto& conversation : waitForTask(conversations->getAllConversations())) {
            listed << conversation.id;
        }
        return listed;
    };
    // This first listing has to come before the outside file is written; a file already there
    // could be read along with the rest.
    EXPECT_EQ(ids(), QStringList{"c1"});

    root.write("conversations/outside", R"({"id":"outside","title":"x","createdAt":1,"lastModifiedAt":1})");
    storedConversation("c2", 20);
    // The second write of c1 raises its time from 10 to 30, above the 20 of c2, so it must move to
    // the front and still appear once.
    storedConversation("c1", 30);
    EXPECT_EQ(ids(), (QStringList{"c1", "c2"})) << "a file written by another program is seen from the next start";
    waitForTask(conversations->deleteConversation("c1"));
    EXPECT_EQ(ids(), QStringList{"c2"});
    waitForTask(objects.clearStore());
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(ConversationRepositoryTest, ADamagedDocumentIsSkippedWithAWarningAndKept) {
    storedConversation("c1", 1);
    waitForTask(conversations->addMessage("c1", message("good", 100), conversations->deletionMark()));
    // Each document is spoilt in one field and otherwise readable. A timestamp of 1.0 counts as
    // damaged although its value is whole.
    const std::vector<std::pair<const char*, QByteArray>> broken = {
        {"unknown role", R"({"id":"x","conversationId":"c1","content":"a","role":"robot","timestamp":1})"},
        {"real timestamp", R"({"id":"x","conversationId":"c1","content":"a","role":"user","timestamp":1.0})"},
        {"missing content", R"({"id":"x","conversationId":"c1","role":"user","timestamp":1})"},
        {"unknown provider",
         R"({"id":"x","conversationId":"c1","content":"a","role":"user","timestamp":1,"modelProvider":"bard"})"},
        {"out of range", R"({"id":"x","conversationId":"c1","content":"a","role":"user","timestamp":9e18})"},
    };
    for (const auto& [name, document] : broken) {
        SCOPED_TRACE(name);
        root.write("messages/c1_x", document);
        // Made anew for each row, so that a warning from an earlier row cannot satisfy the check
        // below.
        MessageCapture capture;
        const auto found = waitForTask(repositoryOfANewStart()->getMessages("c1"));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.front().id, "good");
        EXPECT_TRUE(capture.anyContains("⚠️ Skipping damaged document /messages/c1_x: "));
        EXPECT_EQ(root.read("messages/c1_x"), document) << "a damaged document is never deleted";
    }

    root.write("messages/g_x", R"({"id":"x","content":"a","role":"robot","timestamp":1,"projectId":"B"})");
    root.write("messages/g_y", R"({"id":"y","content":"a","role":"user","timestamp":2,"projectId":"B"})");
    // Asked of the application already running: unlike the list of conversations, this query picks
    // up files written past the store. Only y comes back, since x has an unknown role.
    const auto recent = waitForTask(messages->getRecentMessagesFromOtherProjects(3, "default", 10));
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent.front().id, "y");

    const QByteArray damaged = R"({"id":"c9","title":"t","createdAt":"yesterday","lastModifiedAt":1})";
    root.write("conversations/c9", damaged);
    MessageCapture capture;
    const auto all = waitForTask(repositoryOfANewStart()->getAllConversations());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.front().id, "c1");
    EXPECT_TRUE(capture.anyContains("⚠️ Skipping damaged document /conversations/c9: "));
    EXPECT_EQ(root.read("conversations/c9"), damaged);
    EXPECT_THROW(waitForTask(conversations->getConversationById("c9")), DocumentDecodeError)
        << "a single read still reports what is wrong";
    // An id that leads out of its collection is an error, whereas a well-formed id with no
    // document gives an empty optional.
    EXPECT_THROW(waitForTask(conversations->getConversationById("../c9")), StoreError);
}

// A copy of a document under another name (a backup, a sync conflict) is not
// a second entry of the same id: its delete would remove the original. An
// entry of a file named unlike its id, with no file of its own, could not be
// opened and its delete would remove nothing. Both are skipped with a warning.
TEST_F(ConversationRepositoryTest, ADocumentStoredUnderAnotherNameIsNotListed) {
    storedConversation("c1", 10);
    waitForTask(conversations->addMessage("c1", message("m1", 100), conversations->deletionMark()));
    // The conversation's time may still be rewritten in the background after addMessage. These
    // bytes are later compared only with the copy made from them, so it does not matter which time
    // they hold.
    const QByteArray original = root.read("conversations/c1");
    root.write("conversations/c1.bak", original);
    root.write("conversations/backup-of-c2",
               R"({"id":"c2","title":"Only a copy","createdAt":1,"lastModifiedAt":5})");
    root.write("messages/c1_m1 (conflict)", root.read("messages/c1_m1"));
    // Starts capturing before the new application is built, so warnings given while it loads are
    // caught too.
    MessageCapture capture;
    auto restarted = repositoryOfANewStart();

    const auto all = waitForTask(restarted->getAllConversations());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.front().id, "c1");
    EXPECT_TRUE(
        capture.anyContains("⚠️ Skipping conversation /conversations/c1.bak whose id c1 does not name its file"));
    EXPECT_TRUE(capture.anyContains(
        "⚠️ Skipping conversation /conversations/backup-of-c2 whose id c2 does not name its file"));
    // A file of exactly this name exists, but the id inside it is c2, so opening it by file name
    // finds nothing, in line with the list.
    EXPECT_EQ(waitForTask(restarted->getConversationById("backup-of-c2")), std::nullopt);
    EXPECT_TRUE(root.read("conversations/c2").isNull()) << "nothing is written under the id it states";
    const auto shown = waitForTask(restarted->getMessages("c1"));
    ASSERT_EQ(shown.size(), 1) << "the message's copy is not a second message";
    EXPECT_TRUE(
        capture.anyContains("⚠️ Skipping message /messages/c1_m1 (conflict) whose id c1_m1 does not name its file"));

    waitForTask(restarted->deleteConversation("c1"));
    EXPECT_TRUE(root.read("conversations/c1").isNull());
    EXPECT_EQ(root.read("conversations/c1.bak"), original) << "the copy is another file; it stays, unlisted";
    // With c1 gone, c1.bak is the one file still stating that id, and it must not take the deleted
    // conversation's place.
    EXPECT_TRUE(waitForTask(repositoryOfANewStart()->getAllConversations()).isEmpty());
}

TEST_F(ConversationRepositoryTest, DeletingAConversationRemovesItsMessagesOnly) {
    storedConversation("c1", 1);
    storedConversation("c2", 1);
    waitForTask(conversations->addMessage("c1", message("a", 1), conversations->deletionMark()));
    waitForTask(conversations->addMessage("c1", message("b", 2), conversations->deletionMark()));
    waitForTask(conversations->addMessage("c2", message("c", 3), conversations->deletionMark()));

    // Deletes through the message repository and reads back through the conversation repository,
    // so both must see the same change.
    waitForTask(messages->deleteAllMessages("c1"));
    EXPECT_TRUE(waitForTask(conversations->getMessages("c1")).isEmpty());
    // A file that is gone reads as zero bytes, so this fails if the conversation was removed along
    // with its messages.
    EXPECT_TRUE(root.read("conversations/c1").size() > 0);

    // Clearing the messages does not close the conversation: with a mark taken afterwards, it
    // accepts a new one.
    waitForTask(conversations->addMessage("c1", message("d", 4), conversations->deletionMark()));
    waitForTask(conversations->deleteConversation("c1"));
    EXPECT_TRUE(root.read("conversations/c1").isNull());
    EXPECT_TRUE(root.read("messages/c1_d").isNull());
    EXPECT_EQ(waitForTask(conversations->getMessages("c2")).size(), 1);
}

// Showing and deleting agree on which messages are the conversation's: a
// document without "conversationId" named for it is both shown and deleted
// with it, and one whose name merely ends like it is neither.
TEST_F(ConversationRepositoryTest, OneRuleDecidesWhichMessagesAConversationShowsAndDeletes) {
    storedConversation("c1", 1);
    // The text "c1_" also occurs inside "zc1_s", from its second character on. A match anywhere in
    // the name would give that message to c1, so the name has to match from its start.
    storedConversation("zc1", 1);
    root.write("messages/c1_legacy", R"({"id":"legacy","content":"old","role":"user","timestamp":200})");
    root.write("messages/zc1_s",
               R"({"id":"s","conversationId":"zc1","content":"other","role":"user","timestamp":300})");
    conversations = repositoryOfANewStart();

    const auto shown = waitForTask(conversations->getMessages("c1"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front().id, "legacy");

    waitForTask(conversations->deleteConversation("c1"));
    EXPECT_TRUE(root.read("messages/c1_legacy").isNull()) << "what was shown in it goes with it";
    EXPECT_FALSE(root.read("messages/zc1_s").isNull()) << "another conversation's message stays";
    // Read by a new start, so the count comes from the files left on disk and not from a list held
    // in memory.
    EXPECT_EQ(waitForTask(repositoryOfANewStart()->getMessages("zc1")).size(), 1);
}

// Table: the message is stored, then rewriting its conversation's time
// fails; the message is not reported lost.
class TimeOfTheConversationRefused : public ConversationRepositoryTest,
                                     public ::testing::WithParamInterface<StoreFaults::Fault> {};

TEST_P(TimeOfTheConversationRefused, LeavesTheStoredMessageStoredAndSaysSo) {
    // Stored before the fault is set, because this write goes to the very collection that is about
    // to refuse writes.
    storedConversation("c1", 1);
    StoreFaults faults;
    // The fault covers conversations alone, so the message's own write succeeds and just the
    // rewrite of the time fails.
    faults.set("conversations", GetParam());
    objects.store()->store().setFaults(faults);
    MessageCapture capture;

    EXPECT_NO_THROW(waitForTask(conversations->addMessage("c1", message("m1", 1), conversations->deletionMark())));

    EXPECT_FALSE(root.read("messages/c1_m1").isNull());
    EXPECT_EQ(waitForTask(conversations->getMessages("c1")).size(), 1);
    // The caller does not wait for the rewrite of the time, so its warning may come after
    // addMessage has ended; the event loop has to run until it does.
    EXPECT_TRUE(processEventsUntil([&] {
        return capture.anyContains("⚠️ The message is stored, but the time of its conversation c1 could not be updated");
    }));
}

INSTANTIATE_TEST_SUITE_P(Faults, TimeOfTheConversationRefused,
                         ::testing::Values(StoreFaults::Fault::readOnly, StoreFaults::Fault::full));

TEST_F(ConversationRepositoryTest, RecentMessagesOfOtherGroupsComeFromTheLatestGroups) {
    EXPECT_TRUE(waitForTask(messages->getRecentMessagesFromOtherProjects(3, "default", 10)).isEmpty());
    storedConversation("c1", 1);
    waitForTask(conversations->addMessage("c1", message("own", 1), conversations->deletionMark()));
    EXPECT_TRUE(waitForTask(messages->getRecentMessagesFromOtherProjects(3, "default", 10)).isEmpty())
        << "documents without a group are nobody's";

    // The arg calls fill the lowest marker left, so their order follows the template (id,
    // timestamp, group) and not the parameters.
    const auto write = [this](const QString& id, const QString& group, int timestamp) {
        root.write("messages/g_" + id, QStringLiteral(R"({"id":"%1","content":"x","role":"user","timestamp":%2,)"
                                                      R"("projectId":"%3"})")
                                           .arg(id)
                                           .arg(timestamp)
                                           .arg(group)
                                           .toUtf8());
    };
    write("a1", "A", 10);
    write("b1", "B", 20);
    write("b2", "B", 40);
    write("c1", "C", 30);
    write("d1", "default", 50);
    // The latest times are B 40, C 30 and A 10, with "default" left out despite its 50, so B and C
    // are the two groups. Of their messages b1 (20), c1 (30) and b2 (40), the newest two are c1
    // and b2, returned oldest first.
    const auto recent = waitForTask(messages->getRecentMessagesFromOtherProjects(2, "default", 2));
    QStringList ids;
    for (const auto& m : recent) {
        ids << m.id;
    }
    EXPECT_EQ(ids, (QStringList{"c1", "b2"})) << "groups B and C, newest two, oldest first";
}

TEST(ChatEntitiesTest, EqualityHashAndTextForms) {
    // In UTC, so the expected text does not depend on the time zone of the machine.
    const Message a{"m", "hello", MessageRole::assistant, at(0).toUTC(), QString("c"), ModelService::gpt,
                    std::nullopt, 3};
    Message b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // QDateTime's own comparison treats these two as equal because the instant is the same, so the
    // entity's equality has to compare the kind of zone itself.
    b.timestamp = b.timestamp.toLocalTime();
    EXPECT_NE(a, b) << "same instant, different time-zone kind";
    EXPECT_EQ(a.toString(),
              "Message(id: m, content: hello, role: MessageRole.assistant, timestamp: 1970-01-01 00:00:00.000Z, "
              "conversationId: c, modelProvider: ModelProvider.gpt, modelName: null, tokenCount: 3)");

    const Conversation conversation{"c", "T", std::nullopt, std::nullopt, at(0).toUTC(), at(1).toUTC()};
    // The first argument replaces the modification time and the second the title; leaving out the
    // title keeps the old one, as checked below.
    const Conversation renamed = conversation.copyWith(at(5).toUTC(), QString("New"));
    EXPECT_EQ(renamed.title, "New");
    EXPECT_EQ(renamed.createdAt, conversation.createdAt);
    EXPECT_EQ(conversation.copyWith(at(5).toUTC()).title, "T");
    // Still shows title T and the time at 1 ms, so copyWith has left its source unchanged.
    EXPECT_EQ(conversation.toString(),
              "Conversation(id: c, title: T, preferredProvider: null, preferredModel: null, "
              "createdAt: 1970-01-01 00:00:00.000Z, lastModifiedAt: 1970-01-01 00:00:00.001Z)");
}

}  // namespace
