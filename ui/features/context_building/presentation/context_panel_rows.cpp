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
    return {};
}

}  // namespace

const QByteArrayList& presetEntryRoleNames() {
    static const QByteArrayList names{"displayName", "icon", "selected", "isPreset"};
    return names;
}

const QByteArrayList& sourceRoleNames() {
    static const QByteArrayList names{"displayName", "icon",   "tokenCount", "included",  "weight",
                                      "locked",      "lockedRelevance", "muted", "soloed", "overflowed"};
    return names;
}

bool isPresetSectionEntry(const ContextSource& entry) {
    return entry.type == ContextSourceType::globalContext || entry.type == ContextSourceType::anonymousMode ||
           entry.type == ContextSourceType::customMode;
}

std::vector<KeyedRow> presetEntryRows(const ContextSourcesWithSelectionState& list) {
    std::vector<KeyedRow> rows;
    for (const ContextSource& entry : list.sources) {
        if (isPresetSectionEntry(entry)) {
            rows.push_back({entry.id,
                            {entry.displayName(), iconOf(entry.type), list.isSourceIncluded(entry.id),
                             entry.type == ContextSourceType::customMode}});
        }
    }
    return rows;
}

std::vector<KeyedRow> sourceRows(const ContextSourcesWithSelectionState& list, const QSet<QString>& overflowed) {
    std::vector<KeyedRow> rows;
    const ContextSourceSelectionState& selection = list.selection;
    for (const ContextSource& source : list.sources) {
        if (isPresetSectionEntry(source)) {
            continue;
        }
        const double* locked = selection.lockedRelevance.find(source.id);
        // Only files get the document icon; every other source is a note.
        const QString icon =
            source.type == ContextSourceType::file ? QStringLiteral("description") : QStringLiteral("sticky_note_2");
        rows.push_back({source.id,
                        {source.displayName(), icon, source.tokenCount.value_or(-1),
                         list.isSourceIncluded(source.id), list.getWeight(source.id).value_or(0.0), locked != nullptr,
                         locked != nullptr ? *locked : 0.0, selection.isMuted(source.id),
                         selection.isSoloed(source.id), overflowed.contains(source.id)}});
    }
    return rows;
}
