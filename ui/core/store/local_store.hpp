#pragma once
// The application's document store: one per process,
// used by every repository and feature object that persists something.

#include <QCoro/QCoroTask>
#include <QStringList>

#include "core/store/document_store.hpp"

class LocalStore {
public:
    // Made once at start-up: finishes a "Delete All Data" that an earlier run
    // was killed in, and removes what its killed writes left behind.
    explicit LocalStore(DocumentStore::RootFunction root = {});

    const DocumentStore& store() const { return store_; }
    DocumentStore& store() { return store_; }

    // "Delete All Data": removes the collections of the user's own text (the
    // features name them), all or none even if the process is killed
    // meanwhile, and the leftovers of abandoned writes, which may hold that
    // text; every other collection stays.
    QCoro::Task<> clear(QStringList collections);

private:
    DocumentStore store_;
};
