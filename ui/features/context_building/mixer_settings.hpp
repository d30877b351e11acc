#pragma once
// The mixer: which sources are included, muted, soloed or locked at a
// relevance. The four collections are independent of each other.

#include <QList>
#include <QString>
#include <optional>

#include "core/utils/ordered_map.hpp"

struct MixerSettings {
    OrderedMap<bool> selections;         // an absent id is not included
    OrderedMap<double> lockedRelevance;  // 0 to 1
    OrderedSet mutedSources;
    OrderedSet soloedSources;
    bool isLoading = false;

    bool isIncluded(const QString& id) const;
    bool isMuted(const QString& id) const { return mutedSources.contains(id); }
    bool isSoloed(const QString& id) const { return soloedSources.contains(id); }
    QList<QString> includedSourceIds() const;

    struct Changes {
        std::optional<OrderedMap<bool>> selections;
        std::optional<OrderedMap<double>> lockedRelevance;
        std::optional<OrderedSet> mutedSources;
        std::optional<OrderedSet> soloedSources;
        std::optional<bool> isLoading;
    };
    MixerSettings copyWith(Changes changes) const;
};
