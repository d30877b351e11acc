/*
 * Answers which sources are included and builds changed copies of the selection state.
 */
#include "features/context_building/presentation/providers/context_source_selection_state.hpp"

bool ContextSourceSelectionState::isIncluded(const QString& id) const {
    // A null result means the id has no entry, which counts as not included, the same as a stored
    // false.
    const bool* flag = selections.find(id);
    return flag != nullptr && *flag;
}

QList<QString> ContextSourceSelectionState::includedSourceIds() const {
    // The ids keep the order of the selection keys; entries set to false are passed over.
    QList<QString> ids;
    for (const QString& id : selections.keys()) {
        if (selections.at(id)) {
            ids.append(id);
        }
    }
    return ids;
}

ContextSourceSelectionState ContextSourceSelectionState::copyWith(Changes changes) const {
    return ContextSourceSelectionState{std::move(changes.selections).value_or(selections),
                                       std::move(changes.lockedRelevance).value_or(lockedRelevance),
                                       std::move(changes.mutedSources).value_or(mutedSources),
                                       std::move(changes.soloedSources).value_or(soloedSources),
                                       changes.isLoading.value_or(isLoading)};
}
