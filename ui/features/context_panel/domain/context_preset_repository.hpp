#pragma once
// Stores the presets.

#include <QCoro/QCoroTask>
#include <QList>
#include <functional>

#include "features/context_panel/domain/context_preset.hpp"

class ContextPresetRepository {
public:
    virtual ~ContextPresetRepository() = default;

    // Every stored preset, newest update first; empty (and logged) when
    // any document cannot be read as a preset.
    virtual QCoro::Task<QList<ContextPreset>> getAllPresets() = 0;
    virtual QCoro::Task<ContextPreset> createPreset(QString name, QList<QString> sourceIds) = 0;
    // Stores the preset with a new update time and gives the stored copy.
    virtual QCoro::Task<ContextPreset> updatePreset(ContextPreset preset) = 0;
    virtual QCoro::Task<> deletePreset(QString id) = 0;
    // Whether a stored preset has this name, letter case aside.
    virtual QCoro::Task<bool> presetNameExists(QString name) = 0;
    // Calls listener after every change of the stored presets made through
    // the store, on the thread that made it, with the preset's id (empty when
    // the whole collection changed) and whether it was deleted.
    virtual void observe(std::function<void(const QString& id, bool deleted)> listener) = 0;
};
