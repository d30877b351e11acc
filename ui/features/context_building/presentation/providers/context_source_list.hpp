#pragma once
// The list the context panel draws: the two mode entries, one entry per
// preset, then the sources, with the selections each entry shows. In
// anonymous mode every real source shows unselected, whatever the stored
// selections say (they stay as they are).

#include "features/context_building/domain/context_mode.hpp"
#include "features/context_building/presentation/providers/context_presets_state.hpp"
#include "features/context_building/presentation/providers/context_sources_state.hpp"

ContextSourcesWithSelectionState contextSourceList(const ContextSourcesState& sources, ContextMode mode,
                                                   const ContextSourceSelectionState& selection,
                                                   const ContextPresetsState& presets, const ContextWeights& weights);
