/*
 * Reads a document off the thread and repeats the read until the shared change counter stands
 * still during one.
 */
#include "features/context_building/data/settled_document_read.hpp"

#include "core/store/read_document.hpp"

QCoro::Task<std::optional<Json>> readSettledDocument(std::shared_ptr<LocalStore> store, QString collection,
                                                     QString id, std::shared_ptr<const std::uint64_t> changes) {
    std::optional<Json> document;
    std::uint64_t seen = 0;
    do {
        // Taken before the read: a change from 4 to 5 meanwhile forces another round.
        seen = *changes;
        document = co_await readDocumentOffThread(store, collection, id);
    } while (*changes != seen);
    co_return document;
}
