/*
 * Reads, writes, deletes and watches the stored context sources, and fills file sources with text
 * from disk. Reading one source decodes it on the calling thread and lets a decoding error out,
 * whereas listing decodes on a worker thread and skips what it cannot use. Loading content only
 * returns a filled copy; nothing is stored until the caller saves it.
 */
#include "features/context_panel/data/context_source_repository.hpp"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <stdexcept>

#include "core/store/damaged_documents.hpp"
#include "core/store/json_fields.hpp"
#include "core/utils/off_thread.hpp"
#include "core/utils/token_estimate.hpp"
#include "features/context_panel/data/context_source_documents.hpp"

using context_source_documents::collection;

namespace {

using Decoding = ContextSourceRepository::Decoding;

ContextSource decoded(const Json& document, Decoding decoding) {
    return decoding == Decoding::strict ? context_source_documents::fromJsonStrict(document)
                                        : context_source_documents::fromJsonLenient(document);
}

// Decodes what a collection read gave; blocking, for a worker thread.
ContextSourceRepository::Listing decodeListing(const QStringList& ids,
                                               const std::optional<QList<StoredDocument>>& documents,
                                               Decoding decoding) {
    // The ids start as the document names, and the loop adds the ids stated inside. A document
    // named a that states the id b therefore leaves both a and b here, yet lists no source. When
    // the collection read gave nothing, the names still remain.
    ContextSourceRepository::Listing listing{{}, QSet<QString>(ids.begin(), ids.end())};
    for (const StoredDocument& document : documents.value_or(QList<StoredDocument>{})) {
        // Taken straight from the JSON before the full decoding, so a document that fails below
        // still has its stated id counted.
        const Json* statedId = json_fields::member(document.object, "id");
        if (statedId != nullptr && statedId->is_string()) {
            listing.storedIds.insert(fromStd(statedId->get<std::string>()));
        }
        auto source = decodeOrSkip(document, [decoding](const Json& object) { return decoded(object, decoding); });
        // The id must name the source's own file: the list deletes a source by
        // its id, and the native core reads the file that the id names.
        if (source && storedUnderItsOwnName(document, source->id, "context source")) {
            listing.sources.append(std::move(*source));
        }
    }
    // Ids compare as plain text by code unit, so "s10" comes before "s9" and capitals before small
    // letters.
    std::sort(listing.sources.begin(), listing.sources.end(),
              [](const ContextSource& a, const ContextSource& b) { return a.id < b.id; });
    return listing;
}

}  // namespace

QCoro::Task<std::optional<ContextSource>> ContextSourceRepository::get(QString id, Decoding decoding) {
    const auto document = store_->store().get(collection, id);
    if (!document) {
        co_return std::nullopt;
    }
    // A document that breaks the chosen rules raises its error through the task; only a missing
    // document gives an empty result.
    co_return decoded(*document, decoding);
}

QCoro::Task<ContextSourceRepository::Listing> ContextSourceRepository::list(Decoding decoding) {
    // Listed before the files are read: a file made in between is read all
    // the same, and one deleted in between reads as nothing.
    // The repository may go while the listing waits (the program ending):
    // the listing keeps the store it reads and touches nothing of it after.
    const std::shared_ptr<LocalStore> store = store_;
    QStringList ids = co_await store->store().getDocumentIds(collection);
    auto documents = co_await store->store().getCollection(collection);
    // Decoded off the UI thread too: sources may be long documents.
    auto work = offThread([ids = std::move(ids), documents = std::move(documents), decoding] {
        return decodeListing(ids, documents, decoding);
    });
    co_return co_await std::move(work);
}

QCoro::Task<QList<ContextSource>> ContextSourceRepository::getAll(Decoding decoding) {
    co_return (co_await list(decoding)).sources;
}

QCoro::Task<> ContextSourceRepository::save(ContextSource source, std::optional<DeletionMark> since) {
    // The document's save time is taken here, at the write. Without a mark the save does not
    // depend on earlier deletions.
    store_->store().set(collection, source.id, context_source_documents::toJson(source, QDateTime::currentDateTime()),
                        {.since = since});
    co_return;
}

QCoro::Task<bool> ContextSourceRepository::remove(QString id) {
    // The reference stays valid throughout because this coroutine never suspends; a co_await added
    // below would need its own hold on the store.
    const DocumentStore& store = store_->store();
    const auto trace = [](const QString& line) { qInfo().noquote() << line; };
    trace(QStringLiteral("🗑️  [Repository] delete() called for id: ") + id);
    trace(QStringLiteral("    Collection: ") + collection);
    trace(QStringLiteral("    Full path: ") + collection + QLatin1Char('/') + id);
    // Looked up before the removal, since afterwards a deleted document and one that never existed
    // look the same.
    const bool existed = store.get(collection, id).has_value();
    trace(QStringLiteral("    Existing document found: ") + (existed ? "true" : "false"));
    if (!existed) {
        trace(QStringLiteral("    ⚠️  Document not found, returning false"));
        co_return false;
    }
    trace(QStringLiteral("    Deleting document..."));
    store.remove(collection, id);
    trace(QStringLiteral("    Document deleted"));
    // Read back so that the result reflects the store's state and not just the request: false
    // means either that nothing was there or that the document is still present.
    const bool stillExists = store.get(collection, id).has_value();
    trace(QStringLiteral("    Verification: document still exists? ") + (stillExists ? "true" : "false"));
    co_return !stillExists;
}

QCoro::Task<std::optional<ContextSource>> ContextSourceRepository::loadContent(ContextSource source) {
    if (source.type != ContextSourceType::file) {
        co_return source;
    }
    // A directory fails this test as well as a missing path. The source then goes back with
    // whatever content it already had, so callers must not take a result as proof that the file
    // was read.
    if (!QFileInfo(source.path).isFile()) {
        qWarning().noquote() << "⚠️  File not found: " + source.path;
        co_return source;
    }
    QFile file(source.path);
    // A file that exists but cannot be opened is an error, unlike a missing one.
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot read " + source.path.toStdString() + ": " + file.errorString().toStdString());
    }
    // Stateless makes an incomplete sequence at the end count as an error. Otherwise a file cut
    // off in the middle of a character would have its last bytes held back for a next call that
    // never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoder returns a proxy that converts only when it becomes a QString. Spelling out the
    // type runs the conversion here, before hasError is asked and while the bytes read still
    // exist.
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        throw std::runtime_error("The file " + source.path.toStdString() + " is not UTF-8 text");
    }
    // Text and estimate are replaced together, so the count belongs to the content beside it.
    co_return source.copyWith(text, estimateTokens(text));
}

void ContextSourceRepository::observe(std::function<void(const QString& id, bool deleted)> listener) {
    // Only the listener is captured, not this repository, so notifications do not depend on the
    // repository staying alive. Changes to other collections are filtered out here.
    store_->store().addObserver([listener = std::move(listener)](const DocumentChange& change) {
        if (change.collection == collection) {
            listener(change.id, change.written == nullptr);
        }
    });
}
