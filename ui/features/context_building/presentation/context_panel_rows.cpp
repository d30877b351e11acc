/*
 * Picks the mode and preset entries out of the panel's merged list and turns each into a keyed
 * row, in list order, with its icon and selection mark.
 */
#include "features/context_building/presentation/context_panel_rows.hpp"

namespace {

QString iconOf(ContextSourceType type) {
    switch (type) {
    case ContextSourceType::file:
        return QStringLiteral("description");
    case ContextSourceType::snippet:
        return QStringLiteral("code");
    case ContextSourceType::userDetails:
        return QStringLiteral("person");
    case ContextSourceType::recentChats:
        return QStringLiteral("history");
    case ContextSourceType::globalContext:
        return QStringLiteral("public");
    case ContextSourceType::anonymousMode:
        return QStringLiteral("privacy_tip");
    case ContextSourceType::customMode:
        return QStringLiteral("tune");
    }
    // Reached only by a value outside the enumerators above; the icon name is then empty.
    return {};
}

}  // namespace

const QByteArrayList& presetEntryRoleNames() {
    // The order must match the values listed in presetEntryRows(); a role added or moved here
    // needs the same change there.
    static const QByteArrayList names{"displayName", "icon", "selected", "isPreset"};
    return names;
}

// ContextSourcesFace counts as sources whatever this rejects, so a new mode type left out here
// would raise that count.
bool isPresetSectionEntry(const ContextSource& entry) {
    return entry.type == ContextSourceType::globalContext || entry.type == ContextSourceType::anonymousMode ||
           entry.type == ContextSourceType::customMode;
}

std::vector<KeyedRow> presetEntryRows(const ContextSourcesWithSelectionState& list) {
    std::vector<KeyedRow> rows;
    for (const ContextSource& entry : list.sources) {
        if (isPresetSectionEntry(entry)) {
            // The entry's id is the row key. Only customMode rows are marked as presets, which
            // keeps the global and anonymous modes from being offered for deletion.
            rows.push_back({entry.id,
                            {entry.displayName(), iconOf(entry.type), list.isSourceIncluded(entry.id),
                             entry.type == ContextSourceType::customMode}});
        }
    }
    return rows;
}
