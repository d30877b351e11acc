#pragma once
// The stored context sources: one document each in the "context_sources"
// collection. A read says how strictly it decodes: the panel's list reads
// leniently, so that an older or hand-edited document still shows, while
// loading one source for the builder reads strictly and fails loudly.

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

#include "core/store/local_store.hpp"
#include "features/context_panel/domain/context_source.hpp"

class ContextSourceRepository {
public:
    enum class Decoding {
        // "type" must name a type; every count is read.
        strict,
        // An unknown or missing type reads as a snippet; summary counts are not read.
        lenient,
    };

    explicit ContextSourceRepository(std::shared_ptr<LocalStore> store) : store_(std::move(store)) {}

    struct Listing {
        QList<ContextSource> sources;
        // Every id that has a document, listed or skipped: the names of all
        // files and the ids that readable documents state. A source skipped
        // as damaged is still there, and so is what belongs to it.
        QSet<QString> storedIds;
    };

    // One stored source; none when it is not stored. Throws
    // DocumentDecodeError when the document breaks the decoding's rules.
    QCoro::Task<std::optional<ContextSource>> get(QString id, Decoding decoding);

    // Every stored source, ordered by id, with the ids of every document. A
    // document that cannot be decoded, or whose id is not its own file name,
    // is skipped and logged.
    QCoro::Task<Listing> list(Decoding decoding);
    QCoro::Task<QList<ContextSource>> getAll(Decoding decoding);

    // Writes the source's document, replacing any of that id. Given when
    // the save's action began, it is refused (DocumentDeletedMeanwhile) when
    // the source or all sources were deleted after.
    QCoro::Task<> save(ContextSource source, std::optional<DeletionMark> since = std::nullopt);

    // The moment an action begins, for its saves.
    DeletionMark deletionMark() const { return store_->store().deletionMark(); }

    // Deletes the source's document; true when it existed and is gone.
    QCoro::Task<bool> remove(QString id);

    // A file source with its file's text and estimate; other sources, and a
    // file source whose file is missing, unchanged.
    QCoro::Task<std::optional<ContextSource>> loadContent(ContextSource source);

    // Calls listener after every change of the stored sources made through
    // the store, on the thread that made it: a write (the id, not deleted),
    // a deletion (the id, deleted) or the whole collection deleted (no id,
    // deleted).
    void observe(std::function<void(const QString& id, bool deleted)> listener);

private:
    std::shared_ptr<LocalStore> store_;
};
