#pragma once
// The preset tiles' face of the presets holder: whether the included sources
// still match the active preset (else the new-preset tile offers "Update"),
// and the save, update and delete flows with the texts the tiles show.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/state_face.hpp"
#include "features/context_building/presentation/providers/context_mode_notifier.hpp"
#include "features/context_building/presentation/providers/context_presets_notifier.hpp"
#include "features/context_building/presentation/providers/context_source_selection_notifier.hpp"

class ContextPresetsValue {
    Q_GADGET
    QML_VALUE_TYPE(contextPresetsValue)
    Q_PROPERTY(QString activePresetName MEMBER activePresetName)
    // A preset is active and its sources and the included ones differ.
    Q_PROPERTY(bool selectionModified MEMBER selectionModified)
    // A save is in progress.
    Q_PROPERTY(bool saving MEMBER saving)

public:
    QString activePresetName;
    bool selectionModified = false;
    bool saving = false;
};

class ContextPresetsFace : public StateFace {
    Q_OBJECT
    QML_NAMED_ELEMENT(ContextPresets)
    QML_SINGLETON
    Q_PROPERTY(ContextPresetsValue state READ state NOTIFY stateChanged)

public:
    explicit ContextPresetsFace(ProviderContainer& container = ProviderContainer::root());

    ContextPresetsValue state() const;

    // "New Preset": no preset is active any more and the mode becomes none;
    // the included sources stay as they are.
    Q_INVOKABLE void startNewPreset();
    // Saves the included sources under name (trimmed); tells the outcome by
    // one of the signals below.
    Q_INVOKABLE void save(const QString& name);
    // Gives the active preset the included sources.
    Q_INVOKABLE void updateActivePreset();
    // Deletes the preset of a list entry ("preset-" + the preset's id).
    Q_INVOKABLE void deletePreset(const QString& entryId);

signals:
    // The name was blank: nothing saved.
    void nameMissing();
    // Nothing saved, for the reason given, to be shown for that long.
    void saveRefused(const QString& text, int durationMs);
    // Saved and made the active preset.
    void presetSaved(const QString& text);
    void presetUpdated(const QString& text);

private:
    QCoro::Task<> saveIncluded(QString name, QList<QString> includedIds);
    QCoro::Task<> update(ContextPreset preset);
    static QCoro::Task<> remove(ContextPresetsNotifier* presets, QString presetId);
    void setSaving(bool saving);

    FollowedHolder<ContextPresetsNotifier> presets_;
    FollowedHolder<ContextSourceSelectionNotifier> selection_;
    FollowedHolder<ContextModeNotifier> mode_;
    bool saving_ = false;
};
