#include "features/context_building/data/simple_context_repository.hpp"

#include <QDateTime>
#include <QDebug>
#include <algorithm>

#include "core/store/damaged_documents.hpp"
#include "core/store/json_fields.hpp"
#include "core/utils/off_thread.hpp"
#include "features/context_building/data/context_source_documents.hpp"

using context_source_documents::collection;

QCoro::Task<QList<ContextSource>> SimpleContextRepository::getAll() { co_return (co_await list()).sources; }

namespace {

// Decodes what a collection read gave; blocking, for a worker thread.
SimpleContextRepository::Listing decodeListing(const QStringList& ids,
                                               const std::optional<QList<StoredDocument>>& documents) {
    SimpleContextRepository::Listing listing{{}, QSet<QString>(ids.begin(), ids.end())};
    for (const StoredDocument& document : documents.value_or(QList<StoredDocument>{})) {
        const Json* statedId = json_fields::member(document.object, "id");
        if (statedId != nullptr && statedId->is_string()) {
            listing.storedIds.insert(fromStd(statedId->get<std::string>()));
        }
        auto source = decodeOrSkip(document, context_source_documents::fromJsonLenient);
        // The id must name the source's own file: the list deletes a source by
        // its id, and the native core reads the file that the id names.
        if (source && storedUnderItsOwnName(document, source->id, "context source")) {
            listing.sources.append(std::move(*source));
        }
    }
    std::sort(listing.sources.begin(), listing.sources.end(),
              [](const ContextSource& a, const ContextSource& b) { return a.id < b.id; });
    return listing;
}

}  // namespace

QCoro::Task<SimpleContextRepository::Listing> SimpleContextRepository::list() {
    // Listed before the files are read: a file made in between is read all
    // the same, and one deleted in between reads as nothing.
    QStringList ids = co_await store_->store().getDocumentIds(collection);
    auto documents = co_await store_->store().getCollection(collection);
    // Decoded off the UI thread too: sources may be long documents.
    auto decoding =
        offThread([ids = std::move(ids), documents = std::move(documents)] { return decodeListing(ids, documents); });
    co_return co_await std::move(decoding);
}

QCoro::Task<> SimpleContextRepository::save(ContextSource source) {
    store_->store().set(collection, source.id, context_source_documents::toJson(source, QDateTime::currentDateTime()));
    co_return;
}

QCoro::Task<bool> SimpleContextRepository::remove(QString id) {
    const DocumentStore& store = store_->store();
    const auto trace = [](const QString& line) { qInfo().noquote() << line; };
    trace(QStringLiteral("🗑️  [Repository] delete() called for id: ") + id);
    trace(QStringLiteral("    Collection: ") + collection);
    trace(QStringLiteral("    Full path: ") + collection + QLatin1Char('/') + id);
    const bool existed = store.get(collection, id).has_value();
    trace(QStringLiteral("    Existing document found: ") + (existed ? "true" : "false"));
    if (!existed) {
        trace(QStringLiteral("    ⚠️  Document not found, returning false"));
        co_return false;
    }
    trace(QStringLiteral("    Deleting document..."));
    store.remove(collection, id);
    trace(QStringLiteral("    Document deleted"));
    const bool stillExists = store.get(collection, id).has_value();
    trace(QStringLiteral("    Verification: document still exists? ") + (stillExists ? "true" : "false"));
    co_return !stillExists;
}
