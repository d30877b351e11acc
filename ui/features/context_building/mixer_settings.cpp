/*
 * Answers which sources the mixer includes and makes changed copies of its settings. An id counts
 * as included only when it is in the map with a true flag, so a stored false and an absent id read
 * the same.
 */
#include "features/context_building/mixer_settings.hpp"

bool MixerSettings::isIncluded(const QString& id) const {
    const bool* flag = selections.find(id);
    return flag != nullptr && *flag;
}

QList<QString> MixerSettings::includedSourceIds() const {
    QList<QString> ids;
    for (const QString& id : selections.keys()) {
        if (selections.at(id)) {
            ids.append(id);
        }
    }
    return ids;
}

MixerSettings MixerSettings::copyWith(Changes changes) const {
    // A collection that is given but empty replaces the current one; only an unset optional keeps
    // it.
    return MixerSettings{std::move(changes.selections).value_or(selections),
                                       std::move(changes.lockedRelevance).value_or(lockedRelevance),
                                       std::move(changes.mutedSources).value_or(mutedSources),
                                       std::move(changes.soloedSources).value_or(soloedSources),
                                       changes.isLoading.value_or(isLoading)};
}
