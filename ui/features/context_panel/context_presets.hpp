#pragma once
// The context panel's presets part: whether the included sources still match
// the active preset (else the new-preset tile offers "Update"), and the save,
// update and delete flows with the texts the tiles show. Owned by the
// context session, over its presets, mixer and mode.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include "features/context_panel/context_mode_setting.hpp"
#include "features/context_panel/context_preset_list.hpp"
#include "features/context_panel/context_mixer.hpp"

class ContextPresets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the context session")
    Q_PROPERTY(QString activePresetName READ activePresetName NOTIFY activePresetChanged)
    // A preset is active and its sources and the included ones differ.
    Q_PROPERTY(bool selectionModified READ selectionModified NOTIFY activePresetChanged)
    // A save is in progress.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    // perform runs an action of the session, which shows its failure.
    ContextPresets(ContextPresetList& presets, ContextMixer& mixer,
                   ContextModeSetting& mode, std::function<void(QCoro::Task<>)> perform,
                   QObject* parent = nullptr);

    QString activePresetName() const { return activePresetName_; }
    bool selectionModified() const { return selectionModified_; }
    bool saving() const { return saving_; }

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
    void activePresetChanged();
    void savingChanged();
    // The name was blank: nothing saved.
    void nameMissing();
    // Nothing saved, for the reason given, to be shown for that long.
    void saveRefused(const QString& text, int durationMs);
    // Saved and made the active preset.
    void presetSaved(const QString& text);
    void presetUpdated(const QString& text);

private:
    void showActivePreset();
    QCoro::Task<> saveIncluded(QString name, QList<QString> includedIds);
    QCoro::Task<> update(ContextPreset preset);
    void setSaving(bool saving);

    ContextPresetList& presets_;
    ContextMixer& mixer_;
    ContextModeSetting& mode_;
    std::function<void(QCoro::Task<>)> perform_;
    QString activePresetName_;
    bool selectionModified_ = false;
    bool saving_ = false;
};
