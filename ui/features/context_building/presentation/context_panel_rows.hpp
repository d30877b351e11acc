#pragma once
// The rows of the context panel's presets section (the mode entries and the
// presets), worked out from the panel's list so that the tiles only lay them
// out. Roles:
//   displayName  the entry's name
//   icon         the Material icon of its type
//   selected     the entry of the current mode or of the active preset
//   isPreset     a saved preset (which may be deleted)
// Every other entry is a source, shown by ContextSourceListModel.

#include <QByteArrayList>
#include <vector>

#include "core/presentation/keyed_list_model.hpp"
#include "features/context_building/presentation/providers/context_sources_state.hpp"

const QByteArrayList& presetEntryRoleNames();

bool isPresetSectionEntry(const ContextSource& entry);

std::vector<KeyedRow> presetEntryRows(const ContextSourcesWithSelectionState& list);
