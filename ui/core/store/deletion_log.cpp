/*
 * Numbers deletions from 1 and compares them with a mark taken earlier.
 */
#include "core/store/deletion_log.hpp"

namespace {

QString keyOf(const QString& collection, const QString& id) { return collection + QLatin1Char('/') + id; }

}  // namespace

// Takes the lock itself, so it must not be called while lock() is held.
DeletionMark DeletionLog::mark() const {
    QMutexLocker locked(&mutex_);
    return {deletions_};
}

void DeletionLog::documentDeleted(const QString& collection, const QString& id) {
    documents_.insert(keyOf(collection, id), ++deletions_);
}

void DeletionLog::collectionDeleted(const QString& collection) { collections_.insert(collection, ++deletions_); }

bool DeletionLog::deletedSince(const QString& collection, const QString& id, DeletionMark mark) const {
    // With a mark of 3, deletion 4 counts and deletion 3 does not; an unknown key gives 0.
    return documents_.value(keyOf(collection, id)) > mark.deletions ||
           collections_.value(collection) > mark.deletions;
}
