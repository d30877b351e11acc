#pragma once
// Deletes documents of one collection off the UI thread, one after the
// other, stopping at the first the file system refuses; the observers hear
// of each one deleted on the calling thread once the work is over, and then
// the refusal, if any, is thrown.

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

#include "core/store/local_store.hpp"

QCoro::Task<> removeDocumentsOffThread(std::shared_ptr<LocalStore> store, QString collection, QStringList ids);
