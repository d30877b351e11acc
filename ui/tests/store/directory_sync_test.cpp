// Every change of a directory's entries is flushed. The store's calls of
// fsync reach the definition below (it stands in front of the C library's
// and passes every call on), which records the directories it is given, or
// fails them when a test asks it to.

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/store/document_store.hpp"
#include "message_capture.hpp"
#include "temp_store_root.hpp"

namespace {

QStringList* flushedDirectories = nullptr;
bool failDirectoryFlushes = false;

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat status {};
    if (flushedDirectories != nullptr && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        flushedDirectories->append(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget());
        if (failDirectoryFlushes) {
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}

namespace {

class DirectorySyncTest : public ::testing::Test {
protected:
    DirectorySyncTest() { flushedDirectories = &flushed; }
    ~DirectorySyncTest() override {
        flushedDirectories = nullptr;
        failDirectoryFlushes = false;
    }

    QStringList takeFlushed() { return std::exchange(flushed, {}); }
    QString canonical(const QString& relative = {}) const {
        return QFileInfo(root.filePath(relative)).canonicalFilePath();
    }

    QStringList flushed;
    TempStoreRoot root;
    DocumentStore store{[this] { return root.path(); }};
};

TEST_F(DirectorySyncTest, NewCollectionsRenamesAndRemovalsAreFlushed) {
    store.set("conversations", "c1", Json{{"title", "a"}});
    EXPECT_EQ(takeFlushed(), (QStringList{canonical(), canonical("conversations")}))
        << "the new collection in the root, then the document's rename";
    store.set("conversations", "c1", Json{{"title", "b"}});
    EXPECT_EQ(takeFlushed(), QStringList{canonical("conversations")});
    store.remove("conversations", "c1");
    EXPECT_EQ(takeFlushed(), QStringList{canonical("conversations")});
    store.remove("conversations", "c1");
    EXPECT_TRUE(takeFlushed().isEmpty()) << "nothing was there to remove";
    const QString root = canonical();
    store.removeCollection("conversations");
    EXPECT_EQ(takeFlushed(), QStringList(3, root))
        << "the removal's journal, the move aside (beside the collections: no directory is made for it), the "
           "journal's removal";
}

// The change is in place once the rename or removal is done: a flush that
// fails after it makes it no less done, so nothing throws, the console is
// told, and observers hear of the change (a created conversation is listed).
TEST_F(DirectorySyncTest, AChangeWhoseDirectoryCannotBeFlushedIsDoneAndObserved) {
    std::vector<std::pair<QString, std::optional<Json>>> heard;
    store.addObserver([&heard](const DocumentChange& change) {
        heard.emplace_back(change.id, change.written ? std::optional<Json>(*change.written) : std::nullopt);
    });
    failDirectoryFlushes = true;
    MessageCapture console;

    EXPECT_NO_THROW(store.set("conversations", "c1", Json{{"title", "a"}}));
    EXPECT_EQ(root.read("conversations/c1"), QByteArray(R"({"title":"a"})"));
    EXPECT_NO_THROW(store.remove("conversations", "c1"));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("conversations/c1")));
    EXPECT_EQ(heard, (std::vector<std::pair<QString, std::optional<Json>>>{{"c1", Json{{"title", "a"}}},
                                                                            {"c1", std::nullopt}}));
    EXPECT_TRUE(console.anyContains("⚠️ Cannot flush directory " + root.filePath("conversations")))
        << console.lines().join('\n').toStdString();
}

}  // namespace
