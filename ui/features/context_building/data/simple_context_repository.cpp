#include "features/context_building/data/simple_context_repository.hpp"

#include <QDateTime>
#include <QDebug>
#include <algorithm>

#include "core/store/damaged_documents.hpp"
#include "core/utils/path_component.hpp"
#include "features/context_building/data/context_source_documents.hpp"

using context_source_documents::collection;

QCoro::Task<QList<ContextSource>> SimpleContextRepository::getAll() {
    const auto documents = co_await store_->store().getCollection(collection);
    QList<ContextSource> sources;
    if (!documents) {
        co_return sources;
    }
    for (const StoredDocument& document : *documents) {
        auto source = decodeOrSkip(document, context_source_documents::fromJsonLenient);
        if (!source) {
            continue;
        }
        // The id must name the source's own file: the list deletes a source by
        // its id, and the native core reads the file that the id names.
        if (source->id != document.id() || !isPlainPathComponent(source->id)) {
            qWarning().noquote() << "⚠️ Skipping context source" << document.key << "whose id" << source->id
                                 << "does not name its file";
            continue;
        }
        sources.append(std::move(*source));
    }
    std::sort(sources.begin(), sources.end(),
              [](const ContextSource& a, const ContextSource& b) { return a.id < b.id; });
    co_return sources;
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
