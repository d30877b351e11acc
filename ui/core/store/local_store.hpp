#pragma once
// The application's document store: one per process,
// used by every repository and feature object that persists something.

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QStringList>

#include "core/store/document_store.hpp"

class LocalStore {
public:
    // Made once at start-up: finishes a "Delete All Data" that an earlier run
    // was killed in (a few renames, here), then deletes what it left and
    // what its killed writes left behind on a worker thread, so that however
    // much there is, the first frame does not wait for it.
    explicit LocalStore(DocumentStore::RootFunction root = {});
    // Waits for that clean-up.
    ~LocalStore();

    // Completes once the start-up's clean-up is over.
    QCoro::Task<> cleanedUp() const;

    const DocumentStore& store() const { return store_; }
    DocumentStore& store() { return store_; }

    // "Delete All Data": removes the collections of the user's own text (the
    // features name them), all or none even if the process is killed
    // meanwhile, and the leftovers of abandoned writes, which may hold that
    // text; every other collection stays. The files are deleted off the UI
    // thread; the observers hear of it on the calling thread.
    QCoro::Task<> clear(QStringList collections);

private:
    DocumentStore store_;
    QFuture<void> cleaningUp_;
};
