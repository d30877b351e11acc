// Where and when a message's write takes place: its JSON is made, written
// and flushed off the calling thread, then put in place and told on it, in
// the order the messages of a conversation were added, and never once its
// conversation is gone.

#include <QDir>
#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <semaphore>

#include "app/wiring/app_objects.hpp"
#include "core/store/store_error.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

Message message(const QString& id) {
    return Message{id,           "hi",         MessageRole::user, QDateTime::fromMSecsSinceEpoch(1),
                   std::nullopt, std::nullopt, std::nullopt,      std::nullopt};
}

// Sits in the store's writes just before their rename: records the thread
// each is prepared on and, while holding, keeps the first one there until it
// is released.
class HeldWrites {
public:
    explicit HeldWrites(DocumentStore& store) : store_(store) {
        store_.setBeforeReplaceHook([this] { arrive(); });
    }
    ~HeldWrites() {
        release();
        store_.setBeforeReplaceHook({});
    }

    void holdTheFirst() { holding_ = true; }
    void release() {
        if (holding_.exchange(false)) {
            released_.release();
        }
    }
    int arrivals() const { return arrivals_; }
    QList<QThread*> threads() const {
        QMutexLocker lock(&mutex_);
        return threads_;
    }

private:
    void arrive() {
        {
            QMutexLocker lock(&mutex_);
            threads_.append(QThread::currentThread());
        }
        const bool first = arrivals_++ == 0;
        // The test's event loop waits for events, and checks after each.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        // Bounded, so that a write held on the test's own thread fails the
        // test instead of hanging it.
        if (first && holding_) {
            (void)released_.try_acquire_for(std::chrono::seconds(10));
        }
    }

    DocumentStore& store_;
    std::atomic<bool> holding_ = false;
    std::atomic<int> arrivals_ = 0;
    std::binary_semaphore released_{0};
    mutable QMutex mutex_;
    QList<QThread*> threads_;
};

class MessageWriteTest : public ::testing::Test {
protected:
    MessageWriteTest() {
        objects.store()->store().addObserver([this](const DocumentChange& change) {
            if (change.collection == "messages" && change.written != nullptr) {
                written.append({change.id, QThread::currentThread()});
            }
        });
        for (const QString id : {"c1", "c2"}) {
            objects.store()->store().set(
                chat_documents::conversations, id,
                chat_documents::conversationToJson(Conversation{id, "T", std::nullopt, std::nullopt,
                                                                QDateTime::fromMSecsSinceEpoch(1),
                                                                QDateTime::fromMSecsSinceEpoch(1)}));
        }
        writes.emplace(objects.store()->store());
    }

    QStringList writtenIds() const {
        QStringList ids;
        for (const auto& [id, thread] : written) {
            ids << id;
        }
        return ids;
    }
    QStringList pendingFiles() const {
        return QDir(root.filePath(DocumentStore::pendingWritesDirectory())).entryList(QDir::Files | QDir::Hidden);
    }

    TempStoreRoot root;
    QList<std::pair<QString, QThread*>> written;  // the message documents the observers heard written, and where
    AppObjects objects{{.store = storeOn(root)}};
    std::shared_ptr<ConversationRepository> conversations = objects.conversationRepository();
    std::optional<HeldWrites> writes;  // from after the conversation is stored
};

TEST_F(MessageWriteTest, IsPreparedOffTheCallingThreadAndToldOnIt) {
    waitForTask(conversations->addMessage("c1", message("m1"), conversations->deletionMark()));

    ASSERT_FALSE(writes->threads().isEmpty());
    EXPECT_NE(writes->threads().front(), QThread::currentThread()) << "the JSON is made and written off this thread";
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.front().first, "c1_m1");
    EXPECT_EQ(written.front().second, QThread::currentThread()) << "the observers hear on the calling thread";
    EXPECT_FALSE(root.read("messages/c1_m1").isNull());
}

// The conversation's document may be as large as its title: rewriting it
// (a title, the time of a new message) is prepared off the calling thread too.
TEST_F(MessageWriteTest, TheConversationIsRewrittenOffTheCallingThread) {
    waitForTask(conversations->addMessage("c1", message("m1"), conversations->deletionMark()));
    waitForTask(conversations->updateConversation(
        Conversation{"c1", "Launch Date", std::nullopt, std::nullopt, QDateTime::fromMSecsSinceEpoch(1),
                     QDateTime::fromMSecsSinceEpoch(2)},
        conversations->deletionMark()));

    ASSERT_EQ(writes->threads().size(), 3) << "the message, its conversation's time, the title";
    for (QThread* thread : writes->threads()) {
        EXPECT_NE(thread, QThread::currentThread());
    }
    EXPECT_TRUE(root.read("conversations/c1").contains("Launch Date"));
}

struct Deletion {
    const char* name;
    std::function<QCoro::Task<>(AppObjects&)> run;
};

void PrintTo(const Deletion& deletion, std::ostream* os) { *os << deletion.name; }

class ConversationDeletedMeanwhile : public MessageWriteTest, public ::testing::WithParamInterface<Deletion> {};

TEST_P(ConversationDeletedMeanwhile, GetsNothingBackOfAMessageBeingWritten) {
    writes->holdTheFirst();
    auto adding = conversations->addMessage("c1", message("m1"), conversations->deletionMark());
    ASSERT_TRUE(processEventsUntil([&] { return writes->arrivals() == 1; }));

    waitForTask(GetParam().run(objects));
    writes->release();
    EXPECT_THROW(waitForTask(std::move(adding)), DocumentDeletedMeanwhile) << "refused, with its own error";

    EXPECT_TRUE(root.read("messages/c1_m1").isNull());
    EXPECT_TRUE(written.isEmpty()) << "no list hears of the message";
    EXPECT_TRUE(waitForTask(conversations->getMessages("c1")).isEmpty());
    EXPECT_TRUE(root.read("conversations/c1").isNull()) << "nor is the conversation written back";
    EXPECT_TRUE(pendingFiles().isEmpty()) << "the prepared write took its temporary file with it";
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, ConversationDeletedMeanwhile,
    ::testing::Values(Deletion{"TheConversation",
                               [](AppObjects& objects) {
                                   return objects.conversationRepository()->deleteConversation("c1");
                               }},
                      Deletion{"AllData", [](AppObjects& objects) { return objects.clearStore(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageWriteTest, MessagesOfAConversationAreStoredInTheOrderTheyWereAdded) {
    writes->holdTheFirst();
    auto first = conversations->addMessage("c1", message("first"), conversations->deletionMark());
    ASSERT_TRUE(processEventsUntil([&] { return writes->arrivals() == 1; }));
    auto second = conversations->addMessage("c1", message("second"), conversations->deletionMark());
    ASSERT_TRUE(processEventsUntil([&] { return writes->arrivals() >= 2; }));
    // Another conversation's message does not wait for them.
    waitForTask(conversations->addMessage("c2", message("other"), conversations->deletionMark()));
    EXPECT_EQ(writtenIds(), QStringList{"c2_other"});
    EXPECT_TRUE(root.read("messages/c1_second").isNull()) << "prepared, but not put in place before the first";

    writes->release();
    waitForTask(std::move(first));
    waitForTask(std::move(second));
    EXPECT_EQ(writtenIds(), (QStringList{"c2_other", "c1_first", "c1_second"}));
    EXPECT_FALSE(root.read("messages/c1_second").isNull());
}

}  // namespace
