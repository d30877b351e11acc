#include "core/store/local_store.hpp"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

#include "core/utils/off_thread.hpp"

LocalStore::LocalStore(DocumentStore::RootFunction root) : store_(std::move(root)) {
    store_.finishInterruptedRemovals();
    cleaningUp_ = QtConcurrent::run([store = store_] {
        // What cannot be deleted now is left for the next start.
        try {
            store.cleanUp();
        } catch (const std::exception& error) {
            qWarning().noquote() << "⚠️ Cannot clean up the store:" << error.what();
        }
    });
}

LocalStore::~LocalStore() { cleaningUp_.waitForFinished(); }

QCoro::Task<> LocalStore::cleanedUp() const {
    QFuture<void> cleaning = cleaningUp_;
    co_await cleaning;
}

QCoro::Task<> LocalStore::clear(QStringList collections) {
    // A copy shares the deletion log, and so the lock each write checks.
    // (Each task is named before it is awaited: the compiler mishandles
    // temporaries that live across a suspension.)
    const DocumentStore store = store_;
    auto removing = offThread([store, collections] {
        store.removeCollectionsUntold(collections);
        return true;
    });
    co_await std::move(removing);
    for (const QString& collection : collections) {
        store_.tellRemoved(collection, {});
    }
    auto cleaning = offThread([store] {
        store.cleanUp();
        return true;
    });
    co_await std::move(cleaning);
}
