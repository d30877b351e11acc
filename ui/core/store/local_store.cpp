#include "core/store/local_store.hpp"

LocalStore::LocalStore(DocumentStore::RootFunction root) : store_(std::move(root)) {
    store_.finishInterruptedRemovals();
    store_.removeAbandonedWrites();
}

QCoro::Task<> LocalStore::clear(QStringList collections) {
    store_.removeCollections(collections);
    store_.removeAbandonedWrites();
    co_return;
}
