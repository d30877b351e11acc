#pragma once
// The application's document store: one per process (localStoreProvider),
// used by every repository and notifier that persists something.

#include <QCoro/QCoroTask>

#include "core/store/document_store.hpp"

class LocalStore {
public:
    explicit LocalStore(DocumentStore::RootFunction root = {}) : store_(std::move(root)) {}

    const DocumentStore& store() const { return store_; }
    DocumentStore& store() { return store_; }

    // "Delete All Data": removes projects, conversations, messages and
    // context sources; presets, selections and the context mode stay.
    QCoro::Task<> clear();

private:
    DocumentStore store_;
};
