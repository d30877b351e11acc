// Deleting a conversation of many messages or all data touches thousands of
// files: none of it runs on the thread that asked, which stays free to draw.
// The store's root is asked for on whichever thread touches a file, which
// shows where the work ran.

#include <QMutex>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

#include "app/wiring/app_objects.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "temp_store_root.hpp"
#include "wait_for_task.hpp"

namespace {

// One way of deleting. The name also ends up in the test's name, so it may hold only letters,
// digits and underscores.
struct Deletion {
    const char* name;
    std::function<QCoro::Task<>(AppObjects&)> run;
};

void PrintTo(const Deletion& deletion, std::ostream* os) { *os << deletion.name; }

// The members above objects must be ready first: its store calls root(), which reads them.
class DeletesOffTheUiThread : public ::testing::TestWithParam<Deletion> {
protected:
    // Fills the store with one conversation and messages c1_m0 to c1_m19. These writes run on the
    // test's own thread, but watching is still false, so they are not counted.
    DeletesOffTheUiThread() {
        const DocumentStore& store = objects.store()->store();
        store.set(chat_documents::conversations, "c1",
                  chat_documents::conversationToJson(Conversation{"c1", "T", std::nullopt, std::nullopt,
                                                                  QDateTime::fromMSecsSinceEpoch(1),
                                                                  QDateTime::fromMSecsSinceEpoch(1)}));
        for (int i = 0; i < 20; ++i) {
            store.set(chat_documents::messages, QStringLiteral("c1_m%1").arg(i),
                      Json{{"id", QStringLiteral("m%1").arg(i).toStdString()}, {"conversationId", "c1"}});
        }
        // Waits for both indexes here, so that their first reading is over before the counting
        // begins.
        waitForTask(objects.messageIndex()->ready());
        waitForTask(objects.conversationIndex()->ready());
    }

    // Called from whichever thread touches a file, hence the atomics; the counter is mutable
    // because the method is const.
    QString root() const {
        if (watching && QThread::currentThread() == uiThread) {
            ++askedOnTheUiThread;
        }
        return path;
    }

    TempStoreRoot directory;
    QString path = directory.path();
    QThread* const uiThread = QThread::currentThread();
    mutable std::atomic<int> askedOnTheUiThread = 0;
    std::atomic<bool> watching = false;
    AppObjects objects{{.store = std::make_shared<LocalStore>([this] { return root(); })}};
};

TEST_P(DeletesOffTheUiThread, TouchNoFileOnTheThreadThatAsked) {
    // Only the deletion itself is watched. The checks below read through directory, not through
    // root().
    watching = true;
    waitForTask(GetParam().run(objects));
    watching = false;

    EXPECT_EQ(askedOnTheUiThread, 0);
    EXPECT_TRUE(directory.read("conversations/c1").isNull());
    EXPECT_TRUE(directory.read("messages/c1_m7").isNull());
    EXPECT_TRUE(objects.messageIndex()->documentsOf("c1").isEmpty()) << "the index heard of every deletion";
}

// Each deletion becomes a test of its own, named after its entry, such as the one ending in
// /OneConversation.
INSTANTIATE_TEST_SUITE_P(
    Deletions, DeletesOffTheUiThread,
    ::testing::Values(Deletion{"OneConversation",
                               [](AppObjects& objects) {
                                   return objects.conversationRepository()->deleteConversation("c1");
                               }},
                      Deletion{"AllData", [](AppObjects& objects) { return objects.clearStore(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
