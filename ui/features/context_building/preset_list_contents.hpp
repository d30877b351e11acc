#pragma once
// The presets and which one is active (in memory only: every run starts
// without an active preset).

#include <QList>
#include <QString>
#include <optional>

#include "features/context_building/domain/context_preset.hpp"

struct PresetListContents {
    QList<ContextPreset> presets;
    std::optional<QString> activePresetId;
    bool isLoading = false;
    std::optional<QString> error;

    // The preset of the list with the active id, none when there is none.
    std::optional<ContextPreset> activePreset() const;

    struct Changes {
        std::optional<QList<ContextPreset>> presets;
        std::optional<QString> activePresetId;
        bool clearActivePreset = false;  // wins over activePresetId
        std::optional<bool> isLoading;
        std::optional<QString> error;  // not given: the new state has none
    };
    PresetListContents copyWith(Changes changes) const;
};
