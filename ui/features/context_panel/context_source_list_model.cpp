#include "features/context_panel/context_source_list_model.hpp"

#include <algorithm>

#include "features/context_panel/context_preset_list_model.hpp"

ContextSourceListModel::ContextSourceListModel(QObject* parent)
    : KeyedListModel({"displayName", "icon", "tokenCount", "included", "weight", "locked", "lockedRelevance", "muted",
                      "soloed", "overflowed", "silenced"},
                     parent) {}

void ContextSourceListModel::show(const PanelList& list, const QSet<QString>& overflowed) {
    std::vector<KeyedRow> rows;
    const MixerSettings& selection = list.selection;
    // As the assembly does: once any source is soloed, only soloed ones are sent.
    const bool soloing = std::any_of(list.sources.begin(), list.sources.end(),
                                     [&](const ContextSource& source) { return selection.isSoloed(source.id); });
    for (const ContextSource& source : list.sources) {
        if (isPresetSectionEntry(source)) {
            continue;
        }
        const double* locked = selection.lockedRelevance.find(source.id);
        // Only files get the document icon; every other source is a note.
        const QString icon =
            source.type == ContextSourceType::file ? QStringLiteral("description") : QStringLiteral("sticky_note_2");
        // One value per role after the key, in the order of Role.
        rows.push_back({source.id,
                        {source.displayName(), icon, source.tokenCount.value_or(-1), list.isSourceIncluded(source.id),
                         list.getWeight(source.id).value_or(0.0), locked != nullptr, locked != nullptr ? *locked : 0.0,
                         selection.isMuted(source.id), selection.isSoloed(source.id), overflowed.contains(source.id),
                         soloing && !selection.isSoloed(source.id)}});
    }
    setRows(std::move(rows));
}
