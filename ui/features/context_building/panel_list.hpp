#pragma once
// The loaded context sources, and the state the context panel draws: the
// same list merged with the mode, the presets, the mixer and the weights.

#include <QList>
#include <QString>
#include <optional>

#include "features/context_building/domain/context_source.hpp"
#include "features/context_building/mixer_settings.hpp"
#include "core/utils/ordered_map.hpp"

// The weight the latest assembly gave each source.
using ContextWeights = OrderedMap<double>;

struct SourceListing {
    QList<ContextSource> sources;
    bool isLoading = false;
    std::optional<QString> error;

    qint64 totalTokens() const;

    // sources not given keeps the list; error not given: the new state has none.
    SourceListing copyWith(bool newIsLoading, std::optional<QList<ContextSource>> newSources = std::nullopt,
                                 std::optional<QString> newError = std::nullopt) const;
};

struct PanelList : SourceListing {
    MixerSettings selection;
    ContextWeights weights;

    bool isSourceIncluded(const QString& id) const { return selection.isIncluded(id); }
    std::optional<double> getWeight(const QString& id) const;
    qint64 totalIncludedTokens() const;

    // Keeps selection and weights.
    PanelList copyWith(bool newIsLoading,
                                              std::optional<QList<ContextSource>> newSources = std::nullopt,
                                              std::optional<QString> newError = std::nullopt) const;
};

// The ids of the entries that stand for the two modes in the source list,
// and the prefix of the entries that stand for presets.
inline const QString virtualAnonymousModeId = QStringLiteral("virtual-anonymous-mode");
inline const QString virtualGlobalContextId = QStringLiteral("virtual-global-context");
inline const QString presetEntryPrefix = QStringLiteral("preset-");
