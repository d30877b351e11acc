#include "core/store/local_store.hpp"

#include <QStringList>

LocalStore::LocalStore(DocumentStore::RootFunction root) : store_(std::move(root)) {
    store_.finishInterruptedRemovals();
    store_.removeAbandonedWrites();
}

QCoro::Task<> LocalStore::clear() {
    store_.removeCollections({QStringLiteral("projects"), QStringLiteral("conversations"), QStringLiteral("messages"),
                              QStringLiteral("context_sources")});
    store_.removeAbandonedWrites();
    co_return;
}
