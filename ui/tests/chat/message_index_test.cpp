/*
 * Runs MessageIndex against a LocalStore on a temporary root and checks which message keys it
 * lists for a conversation. The first test waits for ready() over prepared files, then writes and
 * removes documents through the store and expects the lists to follow at once. The second holds
 * the build back with a semaphore while the store changes, so the finished index has to reflect
 * those changes too. Lists of several keys are sorted before they are compared, so their order is
 * not tested.
 */
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include "features/chat/data/chat_documents.hpp"
#include "features/chat/data/message_index.hpp"
#include "temp_store_root.hpp"
#include "wait_for_task.hpp"

namespace {

Json messageDocument(const QString& id, std::optional<QString> conversationId) {
    Json document = {{"id", id.toStdString()}, {"content", "x"}, {"role", "user"}, {"timestamp", 1}};
    if (conversationId) {
        document["conversationId"] = conversationId->toStdString();
    }
    return document;
}

QStringList sorted(QStringList ids) {
    ids.sort();
    return ids;
}

TEST(MessageIndexTest, HoldsTheStoredDocumentsAndFollowsEveryChangeMadeThroughTheStore) {
    TempStoreRoot root;
    root.write("messages/c1_a", R"({"id":"a","conversationId":"c1"})");
    root.write("messages/x_b", R"({"id":"b","conversationId":"c1"})");
    root.write("messages/c1_legacy", R"({"id":"legacy"})");
    root.write("messages/zc1_s", R"({"id":"s","conversationId":"z"})");  // its key ends with "c1_s"
    root.write("messages/c1_junk", "[]");
    root.write("messages/c2_c", R"({"id":"c","conversationId":"c2"})");
    auto store = std::make_shared<LocalStore>([&root] { return root.path(); });
    const auto index = MessageIndex::create(store);
    waitForTask(index->ready());

    // Six files are written but five count: c1_junk holds a JSON array, not a document with
    // fields.
    EXPECT_EQ(index->size(), 5);
    EXPECT_EQ(sorted(index->documentsOf("c1")), (QStringList{"c1_a", "c1_legacy", "x_b"}))
        << "one rule: its own field, or its name when it has none";
    EXPECT_EQ(index->documentsOf("z"), QStringList{"zc1_s"}) << "a name that merely ends alike names nothing";

    const DocumentStore& documents = store->store();
    documents.set(chat_documents::messages, "c1_new", messageDocument("new", "c1"));
    documents.remove(chat_documents::messages, "c1_a");
    // The key stays x_b and only the field goes from c1 to c2, so the entry has to leave one list
    // and join the other.
    documents.set(chat_documents::messages, "x_b", messageDocument("b", "c2"));
    EXPECT_EQ(sorted(index->documentsOf("c1")), (QStringList{"c1_legacy", "c1_new"}));
    EXPECT_EQ(sorted(index->documentsOf("c2")), (QStringList{"c2_c", "x_b"}));

    documents.set(chat_documents::conversations, "c1_other", messageDocument("other", "c1"));
    EXPECT_EQ(index->size(), 5) << "other collections are not messages";
    store->store().removeCollection(chat_documents::messages);
    EXPECT_EQ(index->size(), 0);
    EXPECT_TRUE(index->documentsOf("c1").isEmpty());
}

TEST(MessageIndexTest, ChangesMadeWhileItIsBuiltAreKept) {
    TempStoreRoot root;
    root.write("messages/c1_old", R"({"id":"old","conversationId":"c1"})");
    // The build reads the root off the UI thread; it waits there until the
    // changes below are made.
    QSemaphore buildMayRead;
    QThread* const uiThread = QThread::currentThread();
    auto store = std::make_shared<LocalStore>([&] {
        // Only other threads wait: the changes below run on this thread before the release, so
        // waiting here as well would hang the test.
        if (QThread::currentThread() != uiThread) {
            buildMayRead.acquire();
            // Handing the permit straight back lets one release serve however many times the build
            // asks for the root.
            buildMayRead.release();
        }
        return root.path();
    });
    const auto index = MessageIndex::create(store);
    store->store().set(chat_documents::messages, "c1_new", messageDocument("new", "c1"));
    store->store().remove(chat_documents::messages, "c1_old");
    buildMayRead.release();
    waitForTask(index->ready());
    EXPECT_EQ(index->documentsOf("c1"), QStringList{"c1_new"});
}

}  // namespace
