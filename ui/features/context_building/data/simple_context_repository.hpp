#pragma once
// Reads and writes context sources for the source list and the builder.

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

#include "core/store/local_store.hpp"
#include "features/context_building/domain/context_source.hpp"

class SimpleContextRepository {
public:
    explicit SimpleContextRepository(std::shared_ptr<LocalStore> store) : store_(std::move(store)) {}

    // Every stored source, ordered by id. A document that cannot be mapped,
    // or whose id is not its own file name, is skipped and logged.
    QCoro::Task<QList<ContextSource>> getAll();

    // Writes the source's document, replacing any of that id.
    QCoro::Task<> save(ContextSource source);

    // Deletes the source's document; true when it existed and is gone.
    QCoro::Task<bool> remove(QString id);

private:
    std::shared_ptr<LocalStore> store_;
};
