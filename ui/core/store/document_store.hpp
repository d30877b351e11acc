#pragma once
// The JSON document store on disk: below the root, one directory per
// collection and one file per document, named by its id, holding the
// document's object as compact UTF-8 JSON and nothing else.
//
// A write never shows a half-written document: the new content goes to a
// temporary file outside every collection directory, is flushed, and is then
// renamed over the document under an exclusive lock of the document's file.
// The first part, which costs what the document weighs, may run on another
// thread than the rename (see prepare and commit).
// Readers (the native core reads source documents on its own threads) see the
// old content or the new one, never a mix. Each change of a directory's
// entries (a new collection, a rename, a removal) is flushed too, so that it
// survives a power loss. A temporary file that a killed process left behind
// is removed by removeAbandonedWrites().
//
// Collections are removed all or none, even when the process is killed
// halfway: their names go into a journal first, then each directory is
// moved aside in one rename, and only then is what was moved aside deleted.
// finishInterruptedRemovals() completes at the next start what a killed
// process began.
//
// A deletion wins over every write still on its way, on whatever thread
// either runs: each write carries the moment its action began (a
// DeletionMark) and the documents it belongs to, and is refused with
// DocumentDeletedMeanwhile when its document, its collection or one of those
// was deleted after that moment. The check and the rename run under the lock
// that each deletion takes, so no deletion slips in between.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/store/deletion_log.hpp"
#include "core/store/deletion_mark.hpp"
#include "core/store/file_descriptor.hpp"
#include "core/store/json.hpp"
#include "core/store/prepared_write.hpp"
#include "core/store/store_faults.hpp"
#include "core/store/write_rule.hpp"

struct StoredDocument {
    QString key;  // "/" + collection + "/" + id, the path relative to the root
    Json object;

    // The document id within its collection: the file name, the last segment of the key.
    QString id() const { return key.section(QLatin1Char('/'), -1); }

    static QString keyOf(const QString& collection, const QString& id) {
        return QLatin1Char('/') + collection + QLatin1Char('/') + id;
    }
};

// One change that took place: a document written (with its new object), a
// document deleted, or a whole collection deleted (no id).
struct DocumentChange {
    QString collection;
    QString id;
    const Json* written = nullptr;
    // The same object, for an observer that keeps it: shared with the write,
    // never copied, however large the document.
    std::shared_ptr<const Json> kept;
};

class DocumentStore {
public:
    using RootFunction = std::function<QString()>;

    // The root is taken anew at each operation; by default it is the
    // process's working directory.
    explicit DocumentStore(RootFunction root = {});

    // Replaces the whole document; creates missing directories. Throws
    // StoreError when the write did not take place (the old content stays),
    // DocumentDeletedMeanwhile when the rule refused it. A write that took
    // place but could not be flushed to the disk is done: it is told on the
    // console, and the observers hear of it.
    void set(const QString& collection, const QString& id, Json object, WriteRule rule = {}) const;

    // set in two parts. prepare dumps the object into a flushed temporary
    // file and may run on any thread; nothing is visible yet, and the write
    // may still be given up by letting it go. commit puts it in place and
    // tells the observers, on the calling thread. Each throws StoreError as
    // set does, and the old content stays.
    PreparedWrite prepare(const QString& collection, const QString& id, Json object, WriteRule rule = {}) const;
    void commit(PreparedWrite&& write) const;

    // The moment an action begins, for the rules of its writes; any thread.
    DeletionMark deletionMark() const { return deletions_->mark(); }

    // The document's object; none when it is missing, and none with a
    // warning when it is unreadable, not JSON or not an object.
    std::optional<Json> get(const QString& collection, const QString& id) const;

    // Deletes the document's file if there is one; throws StoreError when the
    // file could not be deleted. Writes of it begun before are refused.
    void remove(const QString& collection, const QString& id) const;
    // remove in two parts, for deletions off the UI thread: removeUntold
    // deletes on any thread and says whether there was a file; tellRemoved
    // then tells the observers, on the thread whose observers are to hear.
    bool removeUntold(const QString& collection, const QString& id) const;
    void tellRemoved(const QString& collection, const QString& id) const;  // no id: the whole collection

    // Every document of the collection (regular files directly inside its
    // directory, in the file system's order) that holds a JSON object, the
    // others skipped with a warning; none when that leaves nothing. Files are
    // read off the UI thread.
    QCoro::Task<std::optional<QList<StoredDocument>>> getCollection(const QString& collection) const;

    // Deletes the collections' directories with everything in them (see
    // above). Throws StoreError when a directory could not be moved aside:
    // those already moved are gone, the others stay as they were.
    void removeCollections(const QStringList& collections) const;
    void removeCollection(const QString& collection) const { removeCollections({collection}); }
    // removeCollections without telling the observers (tellRemoved, no id)
    // and leaving what it moved aside to cleanUp(); for any thread.
    void removeCollectionsUntold(const QStringList& collections) const;

    // Completes the removal of collections that a killed process began: a
    // few renames, which take those collections out of view; cleanUp()
    // deletes their files.
    void finishInterruptedRemovals() const;
    // Deletes what removals moved aside and the temporary files of abandoned
    // writes; as long as there is to delete, so on a worker thread.
    void cleanUp() const;

    // Removes the temporary files of writes that never reached their rename
    // (the writer was killed); those of writes in progress stay.
    void removeAbandonedWrites() const;

    // Every observer hears of each change made through this store, after it
    // took place, on the thread that made it.
    void addObserver(std::function<void(const DocumentChange&)> observer) {
        observers_.push_back(std::move(observer));
    }

    // The same as getCollection, on the calling thread; for work that already
    // runs off the UI thread.
    std::optional<QList<StoredDocument>> readCollectionHere(const QString& collection) const;

    // The ids of every document file of the collection, readable or not, in
    // the file system's order; listed off the UI thread.
    QCoro::Task<QStringList> getDocumentIds(const QString& collection) const;

    // Called after the temporary file is flushed and before it replaces the
    // document, on the thread that prepares the write; lets tests look at the
    // store as a crash at that point would leave it, or hold the write there.
    void setBeforeReplaceHook(std::function<void()> hook) { beforeReplace_ = std::move(hook); }
    // Refusals of the file system to play, for tests of what the user is told.
    void setFaults(StoreFaults faults) { faults_ = std::make_shared<const StoreFaults>(std::move(faults)); }
    // Called after a write's temporary file is made and before it is locked.
    void setTemporaryMadeHook(std::function<void()> hook) { temporaryMade_ = std::move(hook); }
    // Called after each step of removeCollections that a crash may follow:
    // the journal written, each collection moved aside, the journal removed.
    void setRemovalStepHook(std::function<void()> hook) { removalStep_ = std::move(hook); }

    // The directory of a collection below the current root.
    QString collectionPath(const QString& collection) const;

    // The directory that holds temporary files of writes in progress.
    static QString pendingWritesDirectory() { return QStringLiteral(".pending-writes"); }

private:
    QString rootPath() const;
    QString pendingWritesPath() const;
    QString removalJournalPath() const;
    QString removedCollectionsPath() const;
    static QString removalJournalName() { return QStringLiteral(".removing-collections"); }
    void writeRemovalJournal(const QStringList& collections) const;
    void writeRemovalJournalFile(const QStringList& collections) const;
    FileDescriptor makeLockedTemporary(QByteArray& name, const QString& collection, const QString& forDocument) const;
    void forgetRemovalJournal() const;
    void moveAside(const QString& collection) const;
    void deleteMovedAside() const;
    void removalStep() const;
    void notify(const DocumentChange& change) const;
    void requireWriteAllowed(const PreparedWrite& write) const;
    // Whether the faults to play refuse the step; errno then says why.
    bool refused(StoreStep step, const QString& collection) const;

    RootFunction root_;
    std::shared_ptr<DeletionLog> deletions_ = std::make_shared<DeletionLog>();
    std::function<void()> beforeReplace_;
    std::function<void()> removalStep_;
    std::function<void()> temporaryMade_;
    std::shared_ptr<const StoreFaults> faults_;
    std::vector<std::function<void(const DocumentChange&)>> observers_;
};
