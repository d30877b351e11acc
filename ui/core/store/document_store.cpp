#include "core/store/document_store.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/store/file_descriptor.hpp"
#include "core/store/store_error.hpp"
#include "core/utils/path_component.hpp"

namespace {

void requirePlainComponent(const QString& name, const char* what) {
    if (!isPlainPathComponent(name)) {
        throw StoreError(std::string("Invalid ") + what + " \"" + name.toStdString() +
                         "\": it must be a single plain file name");
    }
}

StoreError systemError(const std::string& context, const QString& path) {
    return StoreError(context + " " + path.toStdString() + ": " + std::strerror(errno));
}

void warnUnreadable(const QString& path, const QString& why) {
    qWarning().noquote() << QStringLiteral("⚠️ Skipping unreadable document %1: %2").arg(path, why);
}

// The object a document's file holds. None when there is no such file, and
// none with a warning when the file holds no JSON object (empty, cut short,
// binary): readers skip it, and the file stays as it is.
std::optional<Json> readObjectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists()) {
            warnUnreadable(path, file.errorString());
        }
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        warnUnreadable(path, QStringLiteral("it is empty"));
        return std::nullopt;
    }
    Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded()) {
        warnUnreadable(path, QStringLiteral("it is not UTF-8 JSON (cut short or damaged)"));
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        warnUnreadable(path, QStringLiteral("it holds no JSON object"));
        return std::nullopt;
    }
    return parsed;
}

// Locks an existing document against other writers that lock it too. A new
// document has no file to lock yet; its rename is atomic all the same.
FileDescriptor lockExistingDocument(const QString& path) {
    FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return fd;
        }
        throw systemError("Cannot open document", path);
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            throw StoreError("Document " + path.toStdString() + " is locked by another writer");
        }
        throw systemError("Cannot lock document", path);
    }
    return fd;
}

// Makes a change of a directory's entries (a new, renamed or removed file)
// durable: without this a power loss can bring back the old document or lose
// a new one even though the file itself was flushed. The change has already
// taken place when this runs, and every later read sees it; a failure only
// leaves it less safe against a power loss, so it is told on the console and
// the operation counts as done.
void syncDirectory(const QString& path) {
    FileDescriptor directory(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0) {
        qWarning().noquote() << QStringLiteral("⚠️ Cannot flush directory %1: %2")
                                    .arg(path, QString::fromUtf8(std::strerror(errno)));
    }
}

// Creates the directory when it is missing; a new one is made durable in its parent.
void ensureDirectory(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return;
    }
    if (!QDir().mkpath(path)) {
        throw systemError("Cannot create directory", path);
    }
    syncDirectory(QFileInfo(path).absolutePath());
}

void writeAll(int fd, const std::string& bytes, const QString& path) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw systemError("Cannot write", path);
        }
        written += static_cast<std::size_t>(n);
    }
}

// The regular files directly inside a collection's directory.
QFileInfoList documentFiles(const QString& directory) {
    return QDir(directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                         QDir::Unsorted);
}

std::optional<QList<StoredDocument>> readCollection(const QString& directory, const QString& collection) {
    const QFileInfoList files = documentFiles(directory);
    QList<StoredDocument> documents;
    documents.reserve(files.size());
    for (const QFileInfo& info : files) {
        if (auto object = readObjectFile(info.filePath())) {
            documents.append(StoredDocument{StoredDocument::keyOf(collection, info.fileName()), std::move(*object)});
        }
    }
    if (documents.isEmpty()) {
        return std::nullopt;
    }
    return documents;
}

QCoro::Task<std::optional<QList<StoredDocument>>> readCollectionOffThread(QString directory, QString collection) {
    co_return co_await QtConcurrent::run(readCollection, directory, collection);
}

QStringList listDocumentIds(const QString& directory) {
    QStringList ids;
    for (const QFileInfo& info : documentFiles(directory)) {
        ids.append(info.fileName());
    }
    return ids;
}

QCoro::Task<QStringList> listDocumentIdsOffThread(QString directory) {
    co_return co_await QtConcurrent::run(listDocumentIds, directory);
}

}  // namespace

DocumentStore::DocumentStore(RootFunction root) : root_(std::move(root)) {}

QString DocumentStore::rootPath() const { return root_ ? root_() : QDir::currentPath(); }

QString DocumentStore::pendingWritesPath() const { return rootPath() + QLatin1Char('/') + pendingWritesDirectory(); }

QString DocumentStore::collectionPath(const QString& collection) const {
    requirePlainComponent(collection, "collection name");
    return rootPath() + QLatin1Char('/') + collection;
}

void DocumentStore::set(const QString& collection, const QString& id, Json object, WriteRule rule) const {
    commit(prepare(collection, id, std::move(object), std::move(rule)));
}

PreparedWrite DocumentStore::prepare(const QString& collection, const QString& id, Json object,
                                     WriteRule rule) const {
    if (!rule.since) {
        rule.since = deletionMark();
    }
    const QString directory = collectionPath(collection);
    requirePlainComponent(id, "document id");
    const QString pending = pendingWritesPath();
    if (!QDir().mkpath(pending)) {
        throw systemError("Cannot create directory", pending);
    }
    const std::string bytes = object.dump();

    QByteArray temporaryName = QFile::encodeName(pending + QLatin1Char('/') + collection + QLatin1Char('.') + id +
                                                 QLatin1String(".XXXXXX"));
    FileDescriptor temporary = makeLockedTemporary(temporaryName, collection, directory + QLatin1Char('/') + id);
    PreparedWrite write(collection, id, directory, std::make_shared<const Json>(std::move(object)), std::move(rule),
                        std::move(temporaryName),
                        std::move(temporary));
    const QString temporaryPath = QFile::decodeName(write.temporaryName_);
    writeAll(write.temporary_.get(), bytes, temporaryPath);
    if (::fsync(write.temporary_.get()) != 0) {
        throw systemError("Cannot flush", temporaryPath);
    }
    if (beforeReplace_) {
        beforeReplace_();
    }
    return write;
}

// A new temporary file from the template, locked, and held locked until
// its rename, so that the clean-up of abandoned writes (of this or another
// process) leaves it alone. Made and locked in two steps, the file may be
// removed by that clean-up in between: a file whose name no longer leads to
// it is given up for a new one.
FileDescriptor DocumentStore::makeLockedTemporary(QByteArray& name, const QString& collection,
                                                  const QString& forDocument) const {
    const QByteArray pattern = name;
    for (;;) {
        name = pattern;
        FileDescriptor temporary(refused(StoreStep::newBytes, collection) ? -1 : ::mkstemp(name.data()));
        if (temporary.get() < 0) {
            throw systemError("Cannot create a temporary file for", forDocument);
        }
        if (temporaryMade_) {
            temporaryMade_();
        }
        if (::flock(temporary.get(), LOCK_EX | LOCK_NB) != 0) {
            throw systemError("Cannot lock", QFile::decodeName(name));
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(temporary.get(), &opened) == 0 && ::stat(name.constData(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            return temporary;
        }
    }
}

void DocumentStore::commit(PreparedWrite&& write) const {
    const QString path = write.directory_ + QLatin1Char('/') + write.id_;
    {
        QMutexLocker deletionsWait(&deletions_->lock());
        requireWriteAllowed(write);
        ensureDirectory(write.directory_);
        FileDescriptor lock = lockExistingDocument(path);
        if (refused(StoreStep::changeEntries, write.collection_) ||
            ::rename(write.temporaryName_.constData(), QFile::encodeName(path).constData()) != 0) {
            throw systemError("Cannot replace document", path);
        }
        write.temporaryName_.clear();
    }
    syncDirectory(write.directory_);
    notify({write.collection_, write.id_, write.object_.get(), write.object_});
}

// Under the deletion log's lock.
void DocumentStore::requireWriteAllowed(const PreparedWrite& write) const {
    const WriteRule& rule = write.rule_;
    const auto gone = [&](const QString& collection, const QString& id) {
        return deletions_->deletedSince(collection, id, *rule.since) ||
               !QFileInfo::exists(collectionPath(collection) + QLatin1Char('/') + id);
    };
    bool refused = deletions_->deletedSince(write.collection_, write.id_, *rule.since) ||
                   (rule.mustExist && gone(write.collection_, write.id_));
    for (const DocumentAddress& owner : rule.owners) {
        refused = refused || gone(owner.collection, owner.id);
    }
    if (refused) {
        throw DocumentDeletedMeanwhile(StoredDocument::keyOf(write.collection_, write.id_).toStdString());
    }
}

std::optional<Json> DocumentStore::get(const QString& collection, const QString& id) const {
    const QString directory = collectionPath(collection);
    requirePlainComponent(id, "document id");
    return readObjectFile(directory + QLatin1Char('/') + id);
}

void DocumentStore::remove(const QString& collection, const QString& id) const {
    if (removeUntold(collection, id)) {
        tellRemoved(collection, id);
    }
}

bool DocumentStore::removeUntold(const QString& collection, const QString& id) const {
    const QString directory = collectionPath(collection);
    requirePlainComponent(id, "document id");
    const QByteArray path = QFile::encodeName(directory + QLatin1Char('/') + id);
    {
        QMutexLocker deletionsWait(&deletions_->lock());
        const bool missing = refused(StoreStep::changeEntries, collection) || ::unlink(path.constData()) != 0;
        if (missing && errno != ENOENT) {
            throw systemError("Cannot delete document", QFile::decodeName(path));
        }
        // Also when there was no file yet: a write begun before must not make one.
        deletions_->documentDeleted(collection, id);
        if (missing) {
            return false;
        }
    }
    syncDirectory(directory);
    return true;
}

void DocumentStore::tellRemoved(const QString& collection, const QString& id) const { notify({collection, id}); }

std::optional<QList<StoredDocument>> DocumentStore::readCollectionHere(const QString& collection) const {
    return readCollection(collectionPath(collection), collection);
}

QCoro::Task<QStringList> DocumentStore::getDocumentIds(const QString& collection) const {
    // Not a coroutine itself: the root is taken on the calling thread.
    return listDocumentIdsOffThread(collectionPath(collection));
}

QCoro::Task<std::optional<QList<StoredDocument>>> DocumentStore::getCollection(const QString& collection) const {
    // Not a coroutine itself, so that a bad name is reported before any work.
    return readCollectionOffThread(collectionPath(collection), collection);
}

void DocumentStore::removeAbandonedWrites() const {
    const QString pending = pendingWritesPath();
    const QFileInfoList files =
        QDir(pending).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        const QByteArray path = QFile::encodeName(info.filePath());
        FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        // A write in progress holds its file locked until its rename.
        if (file.get() >= 0 && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) != 0) {
            qWarning().noquote() << QStringLiteral("⚠️ Cannot remove the abandoned write %1: %2")
                                        .arg(info.filePath(), QString::fromUtf8(std::strerror(errno)));
        }
    }
}

QString DocumentStore::removalJournalPath() const { return rootPath() + QLatin1Char('/') + removalJournalName(); }

QString DocumentStore::removedCollectionsPath() const { return rootPath() + QStringLiteral("/.removed-collections"); }

void DocumentStore::removeCollections(const QStringList& collections) const {
    removeCollectionsUntold(collections);
    for (const QString& collection : collections) {
        tellRemoved(collection, {});
    }
    deleteMovedAside();
}

void DocumentStore::removeCollectionsUntold(const QStringList& collections) const {
    for (const QString& collection : collections) {
        requirePlainComponent(collection, "collection name");
    }
    writeRemovalJournal(collections);
    removalStep();
    try {
        for (const QString& collection : collections) {
            moveAside(collection);
            removalStep();
        }
    } catch (...) {
        // The collections not moved stay; a later start must not remove them
        // after the user has gone on writing into them.
        forgetRemovalJournal();
        throw;
    }
    forgetRemovalJournal();
    removalStep();
}

void DocumentStore::cleanUp() const {
    deleteMovedAside();
    removeAbandonedWrites();
}

void DocumentStore::finishInterruptedRemovals() const {
    const QString journalPath = removalJournalPath();
    // A journal still being written: the removal had not begun.
    ::unlink(QFile::encodeName(journalPath + QStringLiteral(".new")).constData());
    std::optional<QStringList> collections;
    QFile journal(journalPath);
    if (journal.open(QIODevice::ReadOnly)) {
        collections = QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } else if (const QStringList named = QDir(rootPath()).entryList({removalJournalName() + QLatin1Char('=') + '*'},
                                                                  QDir::Files | QDir::Hidden);
               !named.isEmpty()) {
        collections = named.front().section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    if (!collections) {
        return;
    }
    try {
        // A damaged journal must not name anything outside the store.
        for (const QString& collection : *collections) {
            requirePlainComponent(collection, "collection name");
        }
        for (const QString& collection : *collections) {
            moveAside(collection);
        }
        forgetRemovalJournal();
    } catch (const StoreError& error) {
        qWarning().noquote() << QStringLiteral("⚠️ Cannot finish deleting %1: %2")
                                    .arg(collections->join(QStringLiteral(", ")), QString::fromUtf8(error.what()));
    }
}

// The names, one a line, in place at once: a rename of a flushed file. On
// a full disk, where that file cannot be written, the names go into the
// name of an empty file, which takes no room for its content; and when even
// that cannot be made, the removal goes ahead without a journal: the user's
// one way to free space must not be the one thing a full disk stops.
void DocumentStore::writeRemovalJournal(const QStringList& collections) const {
    try {
        writeRemovalJournalFile(collections);
    } catch (const StoreError& error) {
        const QString named = rootPath() + QLatin1Char('/') + removalJournalName() + QLatin1Char('=') +
                              collections.join(QLatin1Char(','));
        FileDescriptor marker(::open(QFile::encodeName(named).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                     0600));
        if (marker.get() < 0) {
            qWarning().noquote() << QStringLiteral("⚠️ Deleting without a journal (%1): a crash meanwhile leaves "
                                                   "part of the data until it is deleted again")
                                        .arg(QString::fromUtf8(error.what()));
            return;
        }
        syncDirectory(rootPath());
    }
}

void DocumentStore::writeRemovalJournalFile(const QStringList& collections) const {
    const QString journalPath = removalJournalPath();
    const QString newPath = journalPath + QStringLiteral(".new");
    const std::string bytes = collections.join(QLatin1Char('\n')).toStdString();
    {
        FileDescriptor file(refused(StoreStep::newBytes, QString())
                                ? -1
                                : ::open(QFile::encodeName(newPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (file.get() < 0) {
            throw systemError("Cannot create", newPath);
        }
        writeAll(file.get(), bytes, newPath);
        if (::fsync(file.get()) != 0) {
            throw systemError("Cannot flush", newPath);
        }
    }
    if (::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(journalPath).constData()) != 0) {
        throw systemError("Cannot write", journalPath);
    }
    syncDirectory(rootPath());
}

void DocumentStore::forgetRemovalJournal() const {
    QStringList journals{removalJournalPath()};
    for (const QString& named :
         QDir(rootPath()).entryList({removalJournalName() + QLatin1Char('=') + '*'}, QDir::Files | QDir::Hidden)) {
        journals.append(rootPath() + QLatin1Char('/') + named);
    }
    for (const QString& journal : journals) {
        if (::unlink(QFile::encodeName(journal).constData()) != 0 && errno != ENOENT) {
            qWarning().noquote() << QStringLiteral("⚠️ Cannot remove %1: %2")
                                        .arg(journal, QString::fromUtf8(std::strerror(errno)));
            return;
        }
    }
    syncDirectory(rootPath());
}

// One rename takes the whole collection out of the store's view.
void DocumentStore::moveAside(const QString& collection) const {
    const QString directory = collectionPath(collection);
    if (!QFileInfo(directory).isDir()) {
        // A write begun before must not make the collection anew.
        QMutexLocker deletionsWait(&deletions_->lock());
        deletions_->collectionDeleted(collection);
        return;
    }
    // Beside the collections, so that no directory has to be made (a full
    // disk may have no room for one).
    const QString target = removedCollectionsPath() + QLatin1Char('.') + collection + QLatin1Char('.') +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QMutexLocker deletionsWait(&deletions_->lock());
        if (refused(StoreStep::changeEntries, collection) ||
            ::rename(QFile::encodeName(directory).constData(), QFile::encodeName(target).constData()) != 0) {
            throw systemError("Cannot delete collection", directory);
        }
        deletions_->collectionDeleted(collection);
    }
    syncDirectory(rootPath());
}

void DocumentStore::deleteMovedAside() const {
    // Each collection moved aside, and the folder that earlier versions
    // moved them into.
    const QString name = QFileInfo(removedCollectionsPath()).fileName();
    for (const QFileInfo& moved : QDir(rootPath()).entryInfoList({name, name + QStringLiteral(".*")},
                                                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir removed(moved.filePath());
        if (!removed.removeRecursively()) {
            qWarning().noquote() << QStringLiteral("⚠️ Cannot delete all of %1; the next start tries again")
                                        .arg(removed.path());
        }
    }
}

void DocumentStore::removalStep() const {
    if (removalStep_) {
        removalStep_();
    }
}

bool DocumentStore::refused(StoreStep step, const QString& collection) const {
    const int refusal = faults_ ? faults_->refusal(step, collection) : 0;
    if (refusal != 0) {
        errno = refusal;
    }
    return refusal != 0;
}

void DocumentStore::notify(const DocumentChange& change) const {
    for (const auto& observer : observers_) {
        observer(change);
    }
}
