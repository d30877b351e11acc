/*
 * Compares the active preset with the included sources and carries out the preset tiles' actions.
 * The public methods check their input and copy what they need from the notifiers, then start a
 * coroutine that waits for the presets notifier and reports by signal. The saving flag is the only
 * state kept here; the rest is read from the followed holders each time.
 */
#include "features/context_building/presentation/context_presets_face.hpp"

#include <QDateTime>
#include <QPointer>

#include "app/providers/context_providers.hpp"
#include "features/context_building/presentation/context_panel_rules.hpp"
#include "features/context_building/presentation/providers/context_sources_state.hpp"

namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

ContextPresetsFace::ContextPresetsFace(ProviderContainer& container)
    : presets_(*this, contextPresetsProvider, container),
      selection_(*this, contextSourceSelectionProvider, container),
      mode_(*this, contextModeProvider, container) {}

ContextPresetsValue ContextPresetsFace::state() const {
    ContextPresetsValue value;
    value.saving = saving_;
    // The saving flag is set before this check, so it is reported even while a holder is absent.
    if (presets_.get() == nullptr || selection_.get() == nullptr) {
        return value;
    }
    if (const std::optional<ContextPreset> active = presets_.get()->state().activePreset()) {
        value.activePresetName = active->name;
        value.selectionModified = !sameSourceIds(active->sourceIds, selection_.get()->state().includedSourceIds());
    }
    return value;
}

void ContextPresetsFace::startNewPreset() {
    run([this] {
        presets_.get()->activatePreset(std::nullopt);
        mode_.get()->setMode(ContextMode::none);
    });
}

void ContextPresetsFace::save(const QString& name) {
    // "  Work " is saved as "Work", and a name of spaces alone counts as missing.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        emit nameMissing();
        return;
    }
    if (selection_.get() == nullptr || presets_.get() == nullptr) {
        return;
    }
    // This copy fixes what is saved: sources toggled while the save runs do not get into the new
    // preset.
    const QList<QString> included = selection_.get()->state().includedSourceIds();
    if (included.isEmpty()) {
        emit saveRefused(QStringLiteral("No sources selected. Please select at least one source."), 2000);
        return;
    }
    runTask(saveIncluded(trimmed, included));
}

// The arguments are taken by value because the coroutine goes on after save() has returned and its
// locals are gone.
QCoro::Task<> ContextPresetsFace::saveIncluded(QString name, QList<QString> includedIds) {
    QPointer<ContextPresetsFace> self(this);
    setSaving(true);
    const std::optional<ContextPreset> created = co_await presets_.get()->createPreset(name, includedIds);
    // The face may have been destroyed during the wait; from here on its members are used only if
    // it still exists.
    if (!self) {
        co_return;
    }
    // Cleared before the result is looked at, so a refused save ends the progress mark as well.
    setSaving(false);
    if (!created) {
        const std::optional<QString> error = presets_.get()->state().error;
        // The notifier's own error text is preferred; the general one serves when it gave none.
        emit saveRefused(error.value_or(QStringLiteral("Failed to save preset")), 3000);
        co_return;
    }
    // Activated before the signal, so a handler that reads the state finds the new preset active.
    presets_.get()->activatePreset(created->id);
    emit presetSaved(QStringLiteral("Preset ") + quoted(created->name) + QStringLiteral(" saved!"));
    // The preset's own ids are passed, not the current selection, which may have changed during
    // the wait.
    co_await selection_.get()->selectAll(created->sourceIds);
}

void ContextPresetsFace::updateActivePreset() {
    if (presets_.get() == nullptr || selection_.get() == nullptr) {
        return;
    }
    const std::optional<ContextPreset> active = presets_.get()->state().activePreset();
    if (!active) {
        return;
    }
    // The copy gets the present time and the included ids, and update() holds it by value during
    // its wait.
    runTask(update(active->copyWith(QDateTime::currentDateTime(), selection_.get()->state().includedSourceIds())));
}

QCoro::Task<> ContextPresetsFace::update(ContextPreset preset) {
    QPointer<ContextPresetsFace> self(this);
    // Only a successful update is announced; a false result sends no signal from here.
    const bool updated = co_await presets_.get()->updatePreset(preset);
    if (self && updated) {
        emit presetUpdated(QStringLiteral("Updated ") + quoted(preset.name));
    }
}

void ContextPresetsFace::deletePreset(const QString& entryId) {
    // The prefix is cut off by its length and not checked, so the id must carry it: "preset-42"
    // gives "42".
    if (ContextPresetsNotifier* presets = presets_.get()) {
        runTask(remove(presets, entryId.mid(presetEntryPrefix.size())));
    }
}

QCoro::Task<> ContextPresetsFace::remove(ContextPresetsNotifier* presets, QString presetId) {
    // A failure is the presets state's error; there is nothing to tell here.
    co_await presets->deletePreset(presetId);
}

// state() builds its value on demand, so the signal is what makes QML read the new flag.
void ContextPresetsFace::setSaving(bool saving) {
    saving_ = saving;
    emit stateChanged();
}
