// "Delete All Data" killed at any point: after the next start nothing of
// the deleted collections is left on disk, and what was to stay stays.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include "core/store/local_store.hpp"
#include "temp_store_root.hpp"
#include "wait_for_task.hpp"

namespace {

constexpr char privateText[] = "the user's private words";

class InterruptedDeletion : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        LocalStore local([this] { return root.path(); });
        for (int i = 0; i < 50; ++i) {
            local.store().set("conversations", "c" + QString::number(i), Json{{"title", privateText}});
            local.store().set("messages", "c" + QString::number(i) + "_m", Json{{"content", privateText}});
        }
        local.store().set("context_sources", "s1", Json{{"content", privateText}});
        local.store().set("projects", "p1", Json{{"name", privateText}});
        local.store().set("context_presets", "kept", Json{{"name", "Kept preset"}});
    }

    // Runs "Delete All Data" in a child process that is killed after the
    // given step of the removal.
    void deleteAllDataKilledAfterStep(int killedAfter, const StoreFaults& faults = {}) const {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The store alone, on this thread: a forked process has no
            // worker threads to run the application's own deletion on.
            DocumentStore store([this] { return root.path(); });
            store.setFaults(faults);
            int step = 0;
            store.setRemovalStepHook([&] {
                if (++step == killedAfter) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
            try {
                store.removeCollections({"projects", "conversations", "messages", "context_sources"});
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the deletion ran past its last step";
    }

    // Every file below the root that still holds the deleted text.
    QStringList filesHoldingPrivateText() const {
        QStringList found;
        QDirIterator files(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(privateText)) {
                found.append(file.fileName());
            }
        }
        return found;
    }

    TempStoreRoot root;
};

// The journal written, each of the four collections moved aside, the
// journal removed with the moved collections still on disk.
INSTANTIATE_TEST_SUITE_P(EveryStep, InterruptedDeletion, ::testing::Range(1, 7));

TEST_P(InterruptedDeletion, IsFinishedByTheNextStart) {
    deleteAllDataKilledAfterStep(GetParam());

    LocalStore restarted([this] { return root.path(); });
    waitForTask(restarted.cleanedUp());
    EXPECT_EQ(filesHoldingPrivateText(), QStringList());
    EXPECT_EQ(restarted.store().get("conversations", "c1"), std::nullopt);
    EXPECT_EQ(root.read("context_presets/kept"), QByteArray(R"({"name":"Kept preset"})"));
    // What is written afterwards stays through later starts.
    restarted.store().set("conversations", "new", Json{{"title", "After the deletion"}});
    LocalStore again([this] { return root.path(); });
    EXPECT_NE(again.store().get("conversations", "new"), std::nullopt);
}

// A damaged journal that names a path instead of a collection: the start
// refuses it and moves nothing, the store's own folder least of all.
TEST_F(InterruptedDeletion, AJournalNamingAPathMovesNothing) {
    root.write(".removing-collections", "messages\n..");

    LocalStore restarted([this] { return root.path(); });
    EXPECT_TRUE(QFileInfo::exists(root.filePath("conversations")));
    EXPECT_NE(restarted.store().get("messages", "c1_m"), std::nullopt) << "nothing of the journal was carried out";
}

// A full disk, where not even the journal can be written as a file: "Delete
// All Data", the user's one way to free space, still deletes everything, and
// a start after a crash meanwhile finishes it.
class OnAFullDisk : public InterruptedDeletion {
protected:
    static StoreFaults fullDisk() {
        StoreFaults faults;
        for (const QString collection : {"", "projects", "conversations", "messages", "context_sources"}) {
            faults.set(collection, StoreFaults::Fault::full);
        }
        return faults;
    }
};

TEST_F(OnAFullDisk, DeleteAllDataDeletesEverything) {
    LocalStore local([this] { return root.path(); });
    local.store().setFaults(fullDisk());
    waitForTask(local.clear({"projects", "conversations", "messages", "context_sources"}));
    EXPECT_EQ(filesHoldingPrivateText(), QStringList());
    EXPECT_EQ(root.read("context_presets/kept"), QByteArray(R"({"name":"Kept preset"})"));
}

TEST_F(OnAFullDisk, ADeletionKilledAfterItsJournalIsFinishedByTheNextStart) {
    deleteAllDataKilledAfterStep(1, fullDisk());
    LocalStore restarted([this] { return root.path(); });
    waitForTask(restarted.cleanedUp());
    EXPECT_EQ(filesHoldingPrivateText(), QStringList());
    EXPECT_EQ(root.read("context_presets/kept"), QByteArray(R"({"name":"Kept preset"})"));
}

// The start-up's clean-up runs on a worker: the store is ready for the first
// frame while what a killed deletion moved aside is still being deleted.
TEST_F(InterruptedDeletion, TheStartsCleanUpDoesNotHoldUpTheCallingThread) {
    deleteAllDataKilledAfterStep(4);
    QSemaphore cleanUpMayGo;
    QThread* const caller = QThread::currentThread();
    LocalStore restarted([&] {
        if (QThread::currentThread() != caller) {
            // Bounded: a clean-up on the calling thread fails the test instead of hanging it.
            (void)cleanUpMayGo.tryAcquire(1, 10000);
        }
        return root.path();
    });
    EXPECT_FALSE(filesHoldingPrivateText().isEmpty()) << "still being deleted off the calling thread";
    EXPECT_EQ(restarted.store().get("conversations", "c1"), std::nullopt) << "yet out of the store's view already";
    cleanUpMayGo.release(1000);
    waitForTask(restarted.cleanedUp());
    EXPECT_EQ(filesHoldingPrivateText(), QStringList());
}

}  // namespace
