// Every change of a directory's entries is flushed. The store's calls of
// fsync reach the definition below (it stands in front of the C library's
// and passes every call on), which records the directories it is given.

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/store/document_store.hpp"
#include "temp_store_root.hpp"

namespace {

QStringList* flushedDirectories = nullptr;

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat status {};
    if (flushedDirectories != nullptr && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        flushedDirectories->append(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget());
    }
    return real(fd);
}

namespace {

class DirectorySyncTest : public ::testing::Test {
protected:
    DirectorySyncTest() { flushedDirectories = &flushed; }
    ~DirectorySyncTest() override { flushedDirectories = nullptr; }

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
    EXPECT_EQ(takeFlushed(), QStringList{root});
}

}  // namespace
