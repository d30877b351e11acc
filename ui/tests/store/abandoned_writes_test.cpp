// What a writer killed between its temporary file and the rename leaves
// behind, and who removes it.

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/store/local_store.hpp"
#include "temp_store_root.hpp"
#include "wait_for_task.hpp"

namespace {

class AbandonedWritesTest : public ::testing::Test {
protected:
    QStringList pendingFiles() const {
        return QDir(root.filePath(DocumentStore::pendingWritesDirectory())).entryList(QDir::Files | QDir::Hidden);
    }

    // Runs a write in a child process that is killed just before the rename.
    void writeKilledBeforeRename(const QString& collection, const QString& id, const Json& object) const {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DocumentStore store([this] { return root.path(); });
            store.setBeforeReplaceHook([] { ::kill(::getpid(), SIGKILL); });
            try {
                store.set(collection, id, object);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    TempStoreRoot root;
    DocumentStore store{[this] { return root.path(); }};
};

TEST_F(AbandonedWritesTest, StartUpRemovesWhatAKilledWriterLeftAndKeepsTheOldDocument) {
    store.set("messages", "c1_m1", Json{{"content", "old"}});
    writeKilledBeforeRename("messages", "c1_m1", Json{{"content", "private text"}});
    writeKilledBeforeRename("conversations", "c2", Json{{"title", "never saved"}});
    ASSERT_EQ(pendingFiles().size(), 2) << "the killed writes left their temporary files";

    LocalStore restarted([this] { return root.path(); });
    waitForTask(restarted.cleanedUp());
    EXPECT_TRUE(pendingFiles().isEmpty());
    EXPECT_EQ(root.read("messages/c1_m1"), QByteArray(R"({"content":"old"})"));
    EXPECT_EQ(store.get("conversations", "c2"), std::nullopt);
}

TEST_F(AbandonedWritesTest, DeleteAllDataRemovesThemToo) {
    LocalStore local([this] { return root.path(); });
    writeKilledBeforeRename("messages", "c1_m1", Json{{"content", "private text"}});
    ASSERT_EQ(pendingFiles().size(), 1);
    waitForTask(local.clear({"messages"}));
    EXPECT_TRUE(pendingFiles().isEmpty());
}

TEST_F(AbandonedWritesTest, AWriteInProgressIsLeftAlone) {
    // Another process writing at this moment holds its temporary file locked.
    root.write(DocumentStore::pendingWritesDirectory() + "/messages.other.AbCdEf", "{}");
    const int other = ::open(
        QFile::encodeName(root.filePath(DocumentStore::pendingWritesDirectory() + "/messages.other.AbCdEf")).constData(),
        O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    // And this process's own write is in progress when the clean-up runs.
    store.setBeforeReplaceHook([this] { store.removeAbandonedWrites(); });
    store.set("messages", "mine", Json{{"content", "new"}});
    EXPECT_EQ(root.read("messages/mine"), QByteArray(R"({"content":"new"})"));
    EXPECT_EQ(pendingFiles(), QStringList{"messages.other.AbCdEf"});

    ::close(other);
    store.removeAbandonedWrites();
    EXPECT_TRUE(pendingFiles().isEmpty());
}

// The clean-up of another start (or of "Delete All Data") may come between
// the making of a write's temporary file and its lock: the write makes
// another one and goes through whole.
TEST_F(AbandonedWritesTest, ACleanUpBetweenMakingAndLockingTheTemporaryFileCostsTheWriteNothing) {
    int made = 0;
    store.setTemporaryMadeHook([&] {
        if (++made == 1) {
            store.removeAbandonedWrites();
        }
    });
    EXPECT_NO_THROW(store.set("messages", "mine", Json{{"content", "new"}}));
    EXPECT_EQ(root.read("messages/mine"), QByteArray(R"({"content":"new"})"));
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(pendingFiles().isEmpty());
}

}  // namespace
