#pragma once
// The mixer: which sources are included, muted, soloed or locked at a
// relevance. The four collections are independent of each other.

#include <QList>
#include <QString>

#include "core/utils/ordered_map.hpp"

struct MixerSettings {
    OrderedMap<bool> selections;         // an absent id is not included
    OrderedMap<double> lockedRelevance;  // 0 to 1
    OrderedSet mutedSources;
    OrderedSet soloedSources;

    bool isIncluded(const QString& id) const;
    bool isMuted(const QString& id) const { return mutedSources.contains(id); }
    bool isSoloed(const QString& id) const { return soloedSources.contains(id); }
    QList<QString> includedSourceIds() const;
};
