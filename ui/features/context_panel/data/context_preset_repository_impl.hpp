/*
 * Implements the preset repository interface on a shared document store, holding no presets
 * itself, so each listing reads the store again.
 */
#pragma once
// Presets in the document store, one document each.

#include <memory>

#include "core/store/local_store.hpp"
#include "features/context_panel/domain/context_preset_repository.hpp"

class ContextPresetRepositoryImpl : public ContextPresetRepository {
public:
    explicit ContextPresetRepositoryImpl(std::shared_ptr<LocalStore> store) : store_(std::move(store)) {}

    QCoro::Task<QList<ContextPreset>> getAllPresets() override;
    QCoro::Task<ContextPreset> createPreset(QString name, QList<QString> sourceIds) override;
    QCoro::Task<ContextPreset> updatePreset(ContextPreset preset) override;
    QCoro::Task<> deletePreset(QString id) override;
    QCoro::Task<bool> presetNameExists(QString name) override;
    void observe(std::function<void(const QString& id, bool deleted)> listener) override;

private:
    // Lets failures out as exceptions; getAllPresets wraps it and turns them into a logged, empty
    // result.
    QCoro::Task<QList<ContextPreset>> readAll();

    // Shared so that a waiting read can hold its own reference.
    std::shared_ptr<LocalStore> store_;
};
