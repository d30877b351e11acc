#include "core/store/local_store.hpp"

#include <QStringList>

QCoro::Task<> LocalStore::clear() {
    for (const QString& collection : {QStringLiteral("projects"), QStringLiteral("conversations"),
                                      QStringLiteral("messages"), QStringLiteral("context_sources")}) {
        store_.removeCollection(collection);
    }
    co_return;
}
