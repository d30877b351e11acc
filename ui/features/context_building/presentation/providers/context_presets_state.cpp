/*
 * Looks up the active preset by its id and builds changed copies of the preset state.
 */
#include "features/context_building/presentation/providers/context_presets_state.hpp"

std::optional<ContextPreset> ContextPresetsState::activePreset() const {
    if (!activePresetId) {
        return std::nullopt;
    }
    for (const ContextPreset& preset : presets) {
        if (preset.id == *activePresetId) {
            return preset;
        }
    }
    return std::nullopt;
}

ContextPresetsState ContextPresetsState::copyWith(Changes changes) const {
    // Clearing is applied after the id is chosen, so a change with both ends without an active
    // preset. An error not given is dropped, not kept.
    std::optional<QString> active = changes.activePresetId ? changes.activePresetId : activePresetId;
    if (changes.clearActivePreset) {
        active.reset();
    }
    return ContextPresetsState{std::move(changes.presets).value_or(presets), std::move(active),
                               changes.isLoading.value_or(isLoading), std::move(changes.error)};
}
