#include "core/store/local_store.hpp"

#include <QStringList>

LocalStore::LocalStore(DocumentStore::RootFunction root) : store_(std::move(root)) { store_.removeAbandonedWrites(); }

QCoro::Task<> LocalStore::clear() {
    for (const QString& collection : {QStringLiteral("projects"), QStringLiteral("conversations"),
                                      QStringLiteral("messages"), QStringLiteral("context_sources")}) {
        store_.removeCollection(collection);
    }
    store_.removeAbandonedWrites();
    co_return;
}
