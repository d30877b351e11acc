#pragma once
// The application's document store: one per process,
// used by every repository and feature object that persists something.

#include <QCoro/QCoroTask>

#include "core/store/document_store.hpp"

class LocalStore {
public:
    // Made once at start-up: removes what writes of an earlier run that was
    // killed left behind.
    explicit LocalStore(DocumentStore::RootFunction root = {});

    const DocumentStore& store() const { return store_; }
    DocumentStore& store() { return store_; }

    // "Delete All Data": removes projects, conversations, messages and
    // context sources, and the leftovers of abandoned writes, which may hold
    // their text; presets, selections and the context mode stay.
    QCoro::Task<> clear();

private:
    DocumentStore store_;
};
