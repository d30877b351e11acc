#pragma once
// The application's document store: one per process,
// used by every repository and feature object that persists something.

#include <QCoro/QCoroTask>

#include "core/store/document_store.hpp"

class LocalStore {
public:
    // Made once at start-up: finishes a "Delete All Data" that an earlier run
    // was killed in, and removes what its killed writes left behind.
    explicit LocalStore(DocumentStore::RootFunction root = {});

    const DocumentStore& store() const { return store_; }
    DocumentStore& store() { return store_; }

    // "Delete All Data": removes projects, conversations, messages and
    // context sources, all or none even if the process is killed meanwhile,
    // and the leftovers of abandoned writes, which may hold their text;
    // presets, selections and the context mode stay.
    QCoro::Task<> clear();

private:
    DocumentStore store_;
};
