#pragma once
// Reads and writes context sources for the source list and the builder.

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <memory>

#include "core/store/local_store.hpp"
#include "features/context_building/domain/context_source.hpp"

class SimpleContextRepository {
public:
    explicit SimpleContextRepository(std::shared_ptr<LocalStore> store) : store_(std::move(store)) {}

    struct Listing {
        QList<ContextSource> sources;
        // Every id that has a document, listed or skipped: the names of all
        // files and the ids that readable documents state. A source skipped
        // as damaged is still there, and so is what belongs to it.
        QSet<QString> storedIds;
    };

    // Every stored source, ordered by id. A document that cannot be mapped,
    // or whose id is not its own file name, is skipped and logged.
    QCoro::Task<QList<ContextSource>> getAll();
    // The same sources, with the ids of every document.
    QCoro::Task<Listing> list();

    // Writes the source's document, replacing any of that id.
    QCoro::Task<> save(ContextSource source);

    // Deletes the source's document; true when it existed and is gone.
    QCoro::Task<bool> remove(QString id);

private:
    std::shared_ptr<LocalStore> store_;
};
