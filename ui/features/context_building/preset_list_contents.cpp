/*
 * Finds the active preset in the list by its id and makes changed copies of the list's contents.
 */
#include "features/context_building/preset_list_contents.hpp"

std::optional<ContextPreset> PresetListContents::activePreset() const {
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

PresetListContents PresetListContents::copyWith(Changes changes) const {
    // A given id replaces the current one, but the clear flag, applied last, beats both. The error
    // is not carried over unless given again.
    std::optional<QString> active = changes.activePresetId ? changes.activePresetId : activePresetId;
    if (changes.clearActivePreset) {
        active.reset();
    }
    return PresetListContents{std::move(changes.presets).value_or(presets), std::move(active),
                               changes.isLoading.value_or(isLoading), std::move(changes.error)};
}
