/*
 * Runs the store's get on Qt's thread pool and resumes the caller with the result; the captured
 * pointer keeps the store alive meanwhile.
 */
#include "core/store/read_document.hpp"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

QCoro::Task<std::optional<Json>> readDocumentOffThread(std::shared_ptr<LocalStore> store, QString collection,
                                                       QString id) {
    QFuture<std::optional<Json>> read =
        QtConcurrent::run([store, collection, id] { return store->store().get(collection, id); });
    co_return co_await read;
}
