/*
 * Keeps presets in the document store. Reads fetch the whole collection, decode it on a worker
 * thread and leave out documents that do not decode or are filed under another name. Writes and
 * deletions touch one document and are passed to the store before the task first suspends. The
 * name check goes through the same read as the listing, so it compares names in their shortened,
 * shown form.
 */
#include "features/context_panel/data/context_preset_repository_impl.hpp"

#include <QDebug>
#include <QUuid>

#include "core/errors/failure_text.hpp"
#include "core/store/damaged_documents.hpp"
#include "core/utils/off_thread.hpp"
#include "core/utils/shown_name.hpp"
#include "features/context_panel/data/context_preset_documents.hpp"

using context_preset_documents::collection;

namespace {

// The presets that a collection read gave, newest first, their names and
// descriptions cut to what a screen shows; blocking, for a worker thread. A
// preset the user updates is written back with the name it was shown with.
QList<ContextPreset> decodePresets(const std::optional<QList<StoredDocument>>& documents) {
    QList<ContextPreset> presets;
    for (const StoredDocument& document : documents.value_or(QList<StoredDocument>{})) {
        auto preset = decodeOrSkip(document, context_preset_documents::fromJson);
        // Updates and deletions address a document by the preset's id, so a preset filed under a
        // different name could not be reached through its id and is left out.
        if (preset && storedUnderItsOwnName(document, preset->id, "preset")) {
            preset->name = shownName(preset->name);
            if (preset->description) {
                preset->description = shownName(*preset->description);
            }
            presets.append(std::move(*preset));
        }
    }
    sortNewestFirst(presets);
    return presets;
}

}  // namespace

QCoro::Task<QList<ContextPreset>> ContextPresetRepositoryImpl::readAll() {
    // Kept for the whole read: a repository that goes while it waits frees nothing under it.
    const std::shared_ptr<LocalStore> store = store_;
    // The result is moved into the worker's closure below, so decoding works on data it owns and
    // touches neither the store nor this object.
    auto documents = co_await store->store().getCollection(collection);
    // Decoded off the UI thread too: a damaged file may hold megabytes.
    auto decoding = offThread([documents = std::move(documents)] { return decodePresets(documents); });
    co_return co_await std::move(decoding);
}

QCoro::Task<QList<ContextPreset>> ContextPresetRepositoryImpl::getAllPresets() {
    try {
        // Awaiting inside the try is what brings a failed read or decoding to the catch below;
        // handing the task on unawaited would let it pass by.
        co_return co_await readAll();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("❌ Failed to load presets: ") + asyncErrorText(std::current_exception());
    }
    // Reached only after a logged failure. Callers cannot tell this from a store without presets.
    co_return QList<ContextPreset>{};
}

QCoro::Task<ContextPreset> ContextPresetRepositoryImpl::createPreset(QString name, QList<QString> sourceIds) {
    const QDateTime now = QDateTime::currentDateTime();
    // One reading of the clock serves both dates, so a new preset has equal creation and update
    // times. The id also becomes the document's name.
    const ContextPreset preset{QUuid::createUuid().toString(QUuid::WithoutBraces),
                               name, sourceIds, std::nullopt, std::nullopt, now, now};
    store_->store().set(collection, preset.id, context_preset_documents::toJson(preset));
    qInfo().noquote() << QStringLiteral("✅ Created preset: ") + preset.name + QStringLiteral(" (") + preset.id +
                             QLatin1Char(')');
    co_return preset;
}

QCoro::Task<ContextPreset> ContextPresetRepositoryImpl::updatePreset(ContextPreset preset) {
    // The copy carrying the new time is both stored and returned, so a caller should go on with
    // the result rather than with the preset it passed in.
    const ContextPreset stored = preset.copyWith(QDateTime::currentDateTime());
    store_->store().set(collection, stored.id, context_preset_documents::toJson(stored));
    qInfo().noquote() << QStringLiteral("✅ Updated preset: ") + stored.name + QStringLiteral(" (") + stored.id +
                             QLatin1Char(')');
    co_return stored;
}

QCoro::Task<> ContextPresetRepositoryImpl::deletePreset(QString id) {
    // Nothing checks that the preset exists, so the log line below appears for an unknown id too.
    store_->store().remove(collection, id);
    qInfo().noquote() << QStringLiteral("🗑️  Deleted preset: ") + id;
    co_return;
}

QCoro::Task<bool> ContextPresetRepositoryImpl::presetNameExists(QString name) {
    const QList<ContextPreset> presets = co_await getAllPresets();
    // Both sides are lowered, so "Draft" is found when "draft" is stored.
    const QString wanted = name.toLower();
    co_return std::any_of(presets.begin(), presets.end(),
                          [&wanted](const ContextPreset& preset) { return preset.name.toLower() == wanted; });
}

void ContextPresetRepositoryImpl::observe(std::function<void(const QString& id, bool deleted)> listener) {
    // The closure holds the listener but not this repository, so it can be called after the
    // repository is gone; whatever the listener captures must allow for that. A change without a
    // written document is reported as a deletion.
    store_->store().addObserver([listener = std::move(listener)](const DocumentChange& change) {
        if (change.collection == collection) {
            listener(change.id, change.written == nullptr);
        }
    });
}
