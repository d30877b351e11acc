#pragma once
// The list the context panel draws: the two mode entries, one entry per
// preset, then the sources, with the selections each entry shows. In
// anonymous mode every real source shows unselected, whatever the stored
// selections say (they stay as they are).

#include "features/context_building/domain/context_mode.hpp"
#include "features/context_building/preset_list_contents.hpp"
#include "features/context_building/panel_list.hpp"

PanelList mergePanelList(const SourceListing& sources, ContextMode mode, const MixerSettings& selection,
                         const PresetListContents& presets, const ContextWeights& weights);
