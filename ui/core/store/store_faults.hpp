#pragma once
// The file system's refusals that a test asks of a store, per collection, as
// a read-only directory or a full disk would answer: a read-only collection
// refuses every change of its entries (a document put in place or deleted,
// the whole collection moved aside); a full one refuses every new byte
// written for it (a document's temporary file). The empty name stands for
// the store's root, where the removal journal is written. The store asks
// before each such step and fails it with the error given.

#include <QHash>
#include <QString>
#include <cerrno>

enum class StoreStep {
    changeEntries,  // a rename into or out of the directory, a removal
    newBytes,       // a file written for it
};

class StoreFaults {
public:
    enum class Fault { readOnly, full };

    void set(const QString& collection, Fault fault) { faults_.insert(collection, fault); }

    // The errno the step fails with, or 0.
    int refusal(StoreStep step, const QString& collection) const {
        const auto found = faults_.constFind(collection);
        if (found == faults_.constEnd()) {
            return 0;
        }
        if (*found == Fault::readOnly && step == StoreStep::changeEntries) {
            return EROFS;
        }
        if (*found == Fault::full && step == StoreStep::newBytes) {
            return ENOSPC;
        }
        return 0;
    }

private:
    QHash<QString, Fault> faults_;
};
