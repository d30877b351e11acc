#pragma once
// Reads one document off the UI thread, for objects that load their stored
// state at start without holding up the first frame.

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

#include "core/store/local_store.hpp"

QCoro::Task<std::optional<Json>> readDocumentOffThread(std::shared_ptr<LocalStore> store, QString collection,
                                                       QString id);
