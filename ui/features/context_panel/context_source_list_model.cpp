/*
 * Turns the panel's merged list into the rows of the sources section. show builds a complete new
 * set of rows each time and hands it to rows_; data then gives a view one field of a row for each
 * role.
 */
#include "features/context_panel/context_source_list_model.hpp"

#include <algorithm>

#include "features/context_panel/context_preset_list_model.hpp"

// The switch has no default, so a compiler can warn when a new Role is not handled; the empty
// value after it answers a number outside the enum.
QVariant ContextSourceRow::data(Role role) const {
    switch (role) {
    case Role::key:
        return id;
    case Role::displayName:
        return displayName;
    case Role::icon:
        return icon;
    case Role::tokenCount:
        return tokenCount;
    case Role::included:
        return included;
    case Role::weight:
        return weight;
    case Role::locked:
        return locked;
    case Role::lockedRelevance:
        return lockedRelevance;
    case Role::muted:
        return muted;
    case Role::soloed:
        return soloed;
    case Role::overflowed:
        return overflowed;
    case Role::silenced:
        return silenced;
    }
    return {};
}

ContextSourceListModel::ContextSourceListModel(QObject* parent) : KeyedListModel(parent) {}

void ContextSourceListModel::show(const PanelList& list, const QSet<QString>& overflowed) {
    std::vector<ContextSourceRow> rows;
    const MixerSettings& selection = list.selection;
    // As the assembly does: once any source is soloed, only soloed ones are sent.
    const bool soloing = std::any_of(list.sources.begin(), list.sources.end(),
                                     [&](const ContextSource& source) { return selection.isSoloed(source.id); });
    for (const ContextSource& source : list.sources) {
        if (isPresetSectionEntry(source)) {
            continue;
        }
        // Null means no lock. The locked flag is kept beside the value because a lock at 0.0 would
        // otherwise look like none.
        const double* locked = selection.lockedRelevance.find(source.id);
        // Only files get the document icon; every other source is a note.
        const QString icon =
            source.type == ContextSourceType::file ? QStringLiteral("description") : QStringLiteral("sticky_note_2");
        // The values are matched to the fields of ContextSourceRow by position; two swapped bools
        // would still compile. With A soloed and B not, B is silenced and A is not; with nothing
        // soloed no row is.
        rows.push_back({source.id, source.displayName(), icon, source.tokenCount.value_or(-1),
                        list.isSourceIncluded(source.id), list.getWeight(source.id).value_or(0.0), locked != nullptr,
                        locked != nullptr ? *locked : 0.0, selection.isMuted(source.id), selection.isSoloed(source.id),
                        overflowed.contains(source.id), soloing && !selection.isSoloed(source.id)});
    }
    rows_.set(std::move(rows));
}
