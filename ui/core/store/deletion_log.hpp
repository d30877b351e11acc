#pragma once
// The deletions made through one store, numbered in the order they took
// place, and the lock under which each deletion and each write's last step
// (its check and its rename) run: a write that checks the log finds every
// deletion that took place before its rename, on whatever thread either ran.
// What a deletion took is kept for the run: a key and a number each.

#include <QHash>
#include <QMutex>
#include <QString>

#include "core/store/deletion_mark.hpp"

class DeletionLog {
public:
    DeletionMark mark() const;

    // Held around a deletion and its record, and around a write's check and
    // its rename.
    QMutex& lock() { return mutex_; }

    // Each under lock(), once the deletion has taken place.
    void documentDeleted(const QString& collection, const QString& id);
    void collectionDeleted(const QString& collection);

    // Under lock(): whether the document, or its whole collection, was
    // deleted after the mark.
    bool deletedSince(const QString& collection, const QString& id, DeletionMark mark) const;

private:
    mutable QMutex mutex_;
    quint64 deletions_ = 0;
    QHash<QString, quint64> documents_;    // by key, the number of its latest deletion
    QHash<QString, quint64> collections_;  // by name
};
