// "Delete All Data" killed at any point: after the next start nothing of
// the deleted collections is left on disk, and what was to stay stays.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include "core/store/local_store.hpp"
#include "temp_store_root.hpp"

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
    void deleteAllDataKilledAfterStep(int killedAfter) const {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LocalStore local([this] { return root.path(); });
            int step = 0;
            local.store().setRemovalStepHook([&] {
                if (++step == killedAfter) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
            try {
                local.clear({"projects", "conversations", "messages", "context_sources"});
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

}  // namespace
