/*
 * Joins the preset list, the mixer and the mode into the actions of the presets section. Saving,
 * updating and deleting are coroutines handed to perform_; the first two report success by signal.
 * showActivePreset() derives the active name and the modified mark anew whenever the list or the
 * mixer changes. The list, mixer and mode are held by reference and must outlive this object.
 */
#include "features/context_panel/context_presets.hpp"

#include <QDateTime>
#include <QPointer>

#include "features/context_panel/presentation/context_panel_rules.hpp"
#include "features/context_panel/panel_list.hpp"

namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

ContextPresets::ContextPresets(ContextPresetList& presets, ContextMixer& mixer,
                               ContextModeSetting& mode, std::function<void(QCoro::Task<>)> perform,
                               QObject* parent)
    : QObject(parent), presets_(presets), mixer_(mixer), mode_(mode), perform_(std::move(perform)) {
    connect(&presets_, &ContextPresetList::presetsChanged, this, &ContextPresets::showActivePreset);
    connect(&presets_, &ContextPresetList::activePresetChanged, this, &ContextPresets::showActivePreset);
    connect(&mixer_, &ContextMixer::settingsChanged, this, &ContextPresets::showActivePreset);
    // The signals tell only of later changes, so the first state is taken here.
    showActivePreset();
}

void ContextPresets::showActivePreset() {
    QString name;
    bool modified = false;
    if (const std::optional<ContextPreset> active = presets_.activePreset()) {
        name = active->name;
        // With a preset of a and b, excluding b in the mixer makes this true and including it
        // again makes it false. Without an active preset it stays false and the name empty.
        modified = !sameSourceIds(active->sourceIds, mixer_.settings().includedSourceIds());
    }
    // The mixer also signals when equal settings are read again, so only a real difference is
    // passed on.
    if (name != activePresetName_ || modified != selectionModified_) {
        activePresetName_ = name;
        selectionModified_ = modified;
        emit activePresetChanged();
    }
}

void ContextPresets::startNewPreset() {
    presets_.activatePreset(std::nullopt);
    mode_.setMode(ContextMode::none);
}

void ContextPresets::save(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        emit nameMissing();
        return;
    }
    // Taken before any waiting, so the preset holds the selection as it was when saving was asked
    // for.
    const QList<QString> included = mixer_.settings().includedSourceIds();
    if (included.isEmpty()) {
        emit saveRefused(QStringLiteral("No sources selected. Please select at least one source."), 2000);
        return;
    }
    perform_(saveIncluded(trimmed, included));
}

QCoro::Task<> ContextPresets::saveIncluded(QString name, QList<QString> includedIds) {
    QPointer<ContextPresets> self(this);
    setSaving(true);
    const std::optional<ContextPreset> created = co_await presets_.createPreset(name, includedIds);
    if (!self) {
        co_return;
    }
    setSaving(false);
    if (!created) {
        // A taken name and a failed write both leave their reason in the list's error; the fixed
        // text is for when there is none.
        const std::optional<QString> error = presets_.error();
        emit saveRefused(error.value_or(QStringLiteral("Failed to save preset")), 3000);
        co_return;
    }
    presets_.activatePreset(created->id);
    emit presetSaved(QStringLiteral("Preset ") + quoted(created->name) + QStringLiteral(" saved!"));
    // Awaited last, so that no member is touched after it and self needs no further check.
    co_await mixer_.selectAll(created->sourceIds);
}

void ContextPresets::updateActivePreset() {
    const std::optional<ContextPreset> active = presets_.activePreset();
    if (!active) {
        return;
    }
    perform_(update(active->copyWith(QDateTime::currentDateTime(), mixer_.settings().includedSourceIds())));
}

QCoro::Task<> ContextPresets::update(ContextPreset preset) {
    QPointer<ContextPresets> self(this);
    const bool updated = co_await presets_.updatePreset(preset);
    if (self && updated) {
        emit presetUpdated(QStringLiteral("Updated ") + quoted(preset.name));
    }
}

// The list and id are passed as parameters because a coroutine keeps those in its own frame, while
// captures would go with the temporary lambda at the end of the statement. The prefix is cut by
// length without a check: with "preset-", the entry "preset-42" gives "42".
void ContextPresets::deletePreset(const QString& entryId) {
    // A failure is the presets' error; there is nothing to tell here.
    perform_([](ContextPresetList& presets, QString presetId) -> QCoro::Task<> {
        co_await presets.deletePreset(presetId);
    }(presets_, entryId.mid(presetEntryPrefix.size())));
}

void ContextPresets::setSaving(bool saving) {
    saving_ = saving;
    emit savingChanged();
}
