#pragma once
// The rows of the context panel's two sections, worked out from the panel's
// list so that the tiles only lay them out.
//
// Presets section (the mode entries and the presets), roles:
//   displayName  the entry's name
//   icon         the Material icon of its type
//   selected     the entry of the current mode or of the active preset
//   isPreset     a saved preset (which may be deleted)
// Sources section (every other entry), roles:
//   displayName, icon
//   tokenCount   the source's estimated tokens, -1 when it has none
//   included     whether the next message carries it
//   weight       what the last assembly gave it, 0 when none
//   locked, lockedRelevance, muted, soloed
//   overflowed   locked but left out of the last assembly for lack of room

#include <QByteArrayList>
#include <QSet>
#include <vector>

#include "core/presentation/keyed_list_model.hpp"
#include "features/context_building/presentation/providers/context_sources_state.hpp"

const QByteArrayList& presetEntryRoleNames();
const QByteArrayList& sourceRoleNames();

bool isPresetSectionEntry(const ContextSource& entry);

std::vector<KeyedRow> presetEntryRows(const ContextSourcesWithSelectionState& list);
std::vector<KeyedRow> sourceRows(const ContextSourcesWithSelectionState& list, const QSet<QString>& overflowed);
