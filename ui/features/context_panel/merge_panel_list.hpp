#pragma once
// The list the context panel draws: the two mode entries, one entry per
// preset, then the sources, with the selections each entry shows. In
// anonymous mode every real source shows unselected, whatever the stored
// selections say (they stay as they are).

#include "features/context_panel/context_mixer.hpp"
#include "features/context_panel/context_mode_setting.hpp"
#include "features/context_panel/context_preset_list.hpp"
#include "features/context_panel/context_source_listing.hpp"
#include "features/context_panel/panel_list.hpp"

PanelList mergePanelList(const ContextSourceListing& sources, const ContextModeSetting& mode,
                         const ContextMixer& mixer, const ContextPresetList& presets, const ContextWeights& weights);
