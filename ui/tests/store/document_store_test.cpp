/*
 * Checks the document store against the files it leaves on disk. Tests either write through the
 * store and read the raw bytes back from a temporary root, or plant raw files there and read them
 * through the store, which pins both the stored format and the treatment of bad files. Between
 * them they cover locking, replacement through a pending file, prepared writes, name checks and
 * deletion. GoogleTest builds a new fixture, and with it a new root and store, for each test.
 */
#include <QDir>
#include <QFile>
#include <QCoro/QCoroTask>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/store/local_store.hpp"
#include "core/store/store_error.hpp"
#include "message_capture.hpp"
#include "temp_store_root.hpp"
#include "wait_for_task.hpp"

namespace {

class DocumentStoreTest : public ::testing::Test {
protected:
    // Runs the asynchronous read to its end so that tests can compare the result directly. An
    // exception from the read reaches the caller, which the check on "../outside" relies on.
    std::optional<QList<StoredDocument>> collection(const QString& name) {
        return waitForTask(store.getCollection(name));
    }

    // Declared before the store, whose callback reads it: members are destroyed in reverse order,
    // so root outlives the store.
    TempStoreRoot root;
    DocumentStore store{[this] { return root.path(); }};
};

TEST_F(DocumentStoreTest, WritesCompactJsonWithMembersInTheWritersOrder) {
    store.set("context_mode_preference", "mode", Json{{"value", "global"}});
    EXPECT_EQ(root.read("context_mode_preference/mode"), QByteArray(R"({"value":"global"})"));

    // The keys are assigned in an order that is not alphabetical, so a Json type that sorted them
    // would fail the byte comparison. The values also pin that null is written out, 1.0 keeps its
    // fraction, a number beyond 32 bits stays whole and "Ü" is stored as plain UTF-8 instead of an
    // escape.
    Json ordered = Json::object();
    ordered["id"] = "c1";
    ordered["title"] = "Über";
    ordered["preferredProvider"] = nullptr;
    ordered["ratio"] = 1.0;
    ordered["createdAt"] = 1700000000123;
    store.set("conversations", "c1", ordered);
    EXPECT_EQ(root.read("conversations/c1"),
              QByteArray(R"({"id":"c1","title":"Über","preferredProvider":null,"ratio":1.0,)"
                         R"("createdAt":1700000000123})"));
    EXPECT_EQ(store.get("conversations", "c1"), ordered);
}

TEST_F(DocumentStoreTest, RewriteWithAShorterObjectLeavesNothingOfTheLongerOne) {
    store.set("messages", "m", Json{{"content", std::string(500, 'x')}});
    // This document takes 15 bytes where the first took over 500, so any tail left behind would
    // show in the raw read.
    store.set("messages", "m", Json{{"content", "y"}});
    EXPECT_EQ(root.read("messages/m"), QByteArray(R"({"content":"y"})"));
}

TEST_F(DocumentStoreTest, MissingOrEmptyCollectionsAndDocumentsReadAsNone) {
    EXPECT_EQ(collection("messages"), std::nullopt);
    // From here on the directory exists without a file in it; the result must still be nullopt,
    // not an empty list.
    ASSERT_TRUE(QDir(root.path()).mkdir("messages"));
    EXPECT_EQ(collection("messages"), std::nullopt);
    EXPECT_EQ(store.get("messages", "absent"), std::nullopt);
}

TEST_F(DocumentStoreTest, CollectionReadKeepsOnlyObjectDocumentsDirectlyInItsDirectory) {
    root.write("messages/conv_1", R"({"id":"1"})");
    // A leading dot does not disqualify a document: this one is expected among the keys below.
    root.write("messages/.hidden", R"({"id":"h"})");
    root.write("messages/empty", "");
    root.write("messages/array", "[1,2]");
    root.write("messages/broken", R"({"id":)");
    // A lone 0xE9 byte is a letter in Latin-1 but an incomplete sequence in UTF-8, so this fails
    // although its quotes and braces are in order.
    root.write("messages/latin1", "{\"id\":\"\xE9\"}");
    root.write("messages/nested/deep", R"({"id":"deep"})");
    // The link leads to a readable document, so its absence from the keys shows that links are
    // skipped for being links, not for their content.
    ASSERT_EQ(::symlink(QFile::encodeName(root.filePath("messages/conv_1")).constData(),
                        QFile::encodeName(root.filePath("messages/link")).constData()),
              0);

    const auto documents = collection("messages");
    ASSERT_TRUE(documents.has_value());
    QStringList keys;
    for (const auto& document : *documents) {
        keys << document.key;
    }
    // Sorting makes the comparison independent of the order in which the directory is listed.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"/messages/.hidden", "/messages/conv_1"}));
    EXPECT_EQ(store.get("messages", "broken"), std::nullopt);
    EXPECT_EQ(store.get("messages", "array"), std::nullopt);
}

// Whatever collection it is in, a document that holds no JSON object is
// skipped with a warning that names its file and says what is wrong with it;
// the file stays as it is. A missing document is no cause for a warning.
TEST_F(DocumentStoreTest, UnreadableDocumentsAreSkippedWithAWarning) {
    // Each row holds a name for the failure trace, the file's bytes and the reason expected in the
    // warning. The binary row passes its length, 11, because it contains zero bytes at which a
    // plain C string would end.
    const std::vector<std::tuple<const char*, QByteArray, QString>> unreadable{
        {"empty", "", "it is empty"},
        {"cut short", R"({"id":"1","content":"hal)", "it is not UTF-8 JSON (cut short or damaged)"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11), "it is not UTF-8 JSON (cut short or damaged)"},
        {"not an object", "[1,2]", "it holds no JSON object"},
    };
    for (const auto& [name, bytes, why] : unreadable) {
        SCOPED_TRACE(name);
        root.write("context_presets/bad", bytes);
        const QString warning =
            "⚠️ Skipping unreadable document " + root.filePath("context_presets/bad") + QStringLiteral(": ") + why;
        // Each read gets a capture of its own, so the check on the single read below cannot be met
        // by the message that the collection read logged earlier.
        MessageCapture collectionRead;
        EXPECT_EQ(collection("context_presets"), std::nullopt);
        EXPECT_TRUE(collectionRead.anyContains(warning)) << collectionRead.lines().join('\n').toStdString();
        MessageCapture documentRead;
        EXPECT_EQ(store.get("context_presets", "bad"), std::nullopt);
        EXPECT_TRUE(documentRead.anyContains(warning));
        EXPECT_EQ(root.read("context_presets/bad"), bytes);
    }
    MessageCapture missing;
    EXPECT_EQ(store.get("context_presets", "absent"), std::nullopt);
    EXPECT_TRUE(missing.lines().isEmpty());
}

TEST_F(DocumentStoreTest, WriteFailsWithoutChangingTheDocumentWhileAnotherWriterHoldsTheLock) {
    store.set("context_sources", "s", Json{{"content", "old"}});
    // An flock lock belongs to the open file description, so this second open conflicts with the
    // store's own lock even within one process. LOCK_NB makes the test fail at once instead of
    // waiting if the first set still held the lock.
    const int other = ::open(QFile::encodeName(root.filePath("context_sources/s")).constData(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    EXPECT_THROW(store.set("context_sources", "s", Json{{"content", "new"}}), StoreError);
    EXPECT_EQ(root.read("context_sources/s"), QByteArray(R"({"content":"old"})"));
    // Reading must keep working while the lock is held; only the write is turned away.
    EXPECT_EQ(store.get("context_sources", "s"), (Json{{"content", "old"}}));

    ::close(other);
    // Closing the descriptor has released the lock, so the same write now goes through.
    store.set("context_sources", "s", Json{{"content", "new"}});
    EXPECT_EQ(root.read("context_sources/s"), QByteArray(R"({"content":"new"})"));
}

TEST_F(DocumentStoreTest, ACrashBeforeTheRenameLeavesTheOldDocumentWholeAndUnlisted) {
    store.set("context_sources", "s", Json{{"content", "old"}});
    QStringList pendingDuringWrite;
    std::optional<QList<StoredDocument>> listedDuringWrite;
    // The hook runs once the new content is in the pending directory but before it replaces the
    // document. It records what a reader sees at that moment, then throws to stand in for the
    // crash.
    store.setBeforeReplaceHook([&] {
        pendingDuringWrite = QDir(root.filePath(DocumentStore::pendingWritesDirectory())).entryList(QDir::Files);
        EXPECT_EQ(root.read("context_sources/s"), QByteArray(R"({"content":"old"})"));
        listedDuringWrite = collection("context_sources");
        throw std::runtime_error("crash");
    });

    EXPECT_THROW(store.set("context_sources", "s", Json{{"content", std::string(100, 'n')}}), std::runtime_error);
    ASSERT_EQ(pendingDuringWrite.size(), 1) << "the new content was written to a temporary file first";
    ASSERT_TRUE(listedDuringWrite.has_value());
    // A single entry shows that the pending file is not listed as a second document beside the old
    // one.
    ASSERT_EQ(listedDuringWrite->size(), 1);
    EXPECT_EQ(listedDuringWrite->front().object, (Json{{"content", "old"}}));
    EXPECT_EQ(store.get("context_sources", "s"), (Json{{"content", "old"}}));
    // The exception leaves through set, which has to take its temporary file away on that path
    // too.
    EXPECT_TRUE(QDir(root.filePath(DocumentStore::pendingWritesDirectory())).entryList(QDir::Files).isEmpty());
}

// A prepared write shows nothing until it is committed; one let go
// uncommitted (its conversation deleted meanwhile) leaves neither its content
// nor its temporary file, and nobody hears of it.
TEST_F(DocumentStoreTest, APreparedWriteTakesPlaceOnlyWhenCommitted) {
    struct Case {
        const char* name;
        bool committed;
        QByteArray stored;
        int heard;
    };
    int heard = 0;
    store.addObserver([&](const DocumentChange&) { ++heard; });
    // Hidden files are included so that a temporary file whose name starts with a dot cannot go
    // unnoticed.
    const auto pendingFiles = [this] {
        return QDir(root.filePath(DocumentStore::pendingWritesDirectory())).entryList(QDir::Files | QDir::Hidden);
    };
    for (const Case& c : {Case{"committed", true, R"({"content":"new"})", 1},
                          Case{"let go", false, R"({"content":"old"})", 0}}) {
        SCOPED_TRACE(c.name);
        store.set("messages", "m", Json{{"content", "old"}});
        // Reset after the setup write, so that only notifications from the prepared write are
        // counted.
        heard = 0;
        {
            // The inner block bounds the life of this object. In the "let go" case it is destroyed
            // at the closing brace without a commit, and the checks after the block see what that
            // destruction leaves.
            PreparedWrite write = store.prepare("messages", "m", Json{{"content", "new"}});
            EXPECT_EQ(pendingFiles().size(), 1);
            EXPECT_EQ(root.read("messages/m"), QByteArray(R"({"content":"old"})"));
            EXPECT_EQ(heard, 0);
            if (c.committed) {
                store.commit(std::move(write));
            }
        }
        EXPECT_EQ(root.read("messages/m"), c.stored);
        EXPECT_TRUE(pendingFiles().isEmpty());
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(DocumentStoreTest, IdsAndCollectionNamesMustBeOnePlainPathComponent) {
    // Each name is tried as an id in three operations and then as a collection. The last three
    // contain a separator; the backslash counts as one although POSIX file systems allow it in a
    // name.
    for (const QString& id : {QString(), QString("."), QString(".."), QString("../escape"), QString("a/b"),
                              QString("a\\b")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(store.set("messages", id, Json{{"x", 1}}), StoreError);
        EXPECT_THROW(store.get("messages", id), StoreError);
        EXPECT_THROW(store.remove("messages", id), StoreError);
        EXPECT_THROW(store.set(id, "doc", Json{{"x", 1}}), StoreError);
    }
    // "messages/../escape" would resolve to this path, so a file here would mean that the write
    // went ahead.
    EXPECT_FALSE(QFile::exists(root.filePath("escape")));
    EXPECT_THROW(collection("../outside"), StoreError);
}

TEST_F(DocumentStoreTest, AFailedWriteIsReportedAndChangesNothing) {
    // A regular file sits where the collection's directory would have to be, so the write fails
    // whatever the permissions of the user running the test.
    root.write("blocked", "not a directory");
    EXPECT_THROW(store.set("blocked", "doc", Json{{"x", 1}}), StoreError);
    EXPECT_EQ(root.read("blocked"), QByteArray("not a directory"));
    EXPECT_EQ(store.get("blocked", "doc"), std::nullopt);
}

TEST_F(DocumentStoreTest, DeletesDocumentsAndCollectionsAndIgnoresWhatIsNotThere) {
    store.set("messages", "a", Json{{"x", 1}});
    store.set("messages", "b", Json{{"x", 2}});
    store.remove("messages", "a");
    // Repeated on purpose: removing what is already gone must not throw, and the same goes for the
    // collection below.
    store.remove("messages", "a");
    EXPECT_EQ(store.get("messages", "a"), std::nullopt);
    EXPECT_EQ(collection("messages")->size(), 1);
    store.removeCollection("messages");
    store.removeCollection("messages");
    EXPECT_FALSE(QDir(root.filePath("messages")).exists());
}

TEST_F(DocumentStoreTest, ClearingAllDataRemovesOnlyTheNamedCollections) {
    LocalStore local([this] { return root.path(); });
    for (const char* collectionName :
         {"projects", "conversations", "messages", "context_sources", "context_presets", "context_source_selections",
          "context_mode_preference"}) {
        local.store().set(collectionName, "doc", Json{{"x", 1}});
    }
    waitForTask(local.clear({"projects", "conversations", "messages", "context_sources"}));
    for (const char* gone : {"projects", "conversations", "messages", "context_sources"}) {
        EXPECT_FALSE(QDir(root.filePath(gone)).exists()) << gone;
    }
    // These are QString, unlike the C strings above, because kept + "/doc" has to concatenate.
    for (const QString kept : {"context_presets", "context_source_selections", "context_mode_preference"}) {
        EXPECT_EQ(root.read(kept + "/doc"), QByteArray(R"({"x":1})")) << kept.toStdString();
    }
}

}  // namespace
