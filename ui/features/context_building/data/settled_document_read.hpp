#pragma once
// Reads one document off the UI thread, again and again until no change of
// it landed while it was read: what it gives is never older than the last
// change counted. The caller counts the changes it hears of in changes.

#include <QCoro/QCoroTask>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/store/local_store.hpp"

QCoro::Task<std::optional<Json>> readSettledDocument(std::shared_ptr<LocalStore> store, QString collection,
                                                     QString id, std::shared_ptr<const std::uint64_t> changes);
