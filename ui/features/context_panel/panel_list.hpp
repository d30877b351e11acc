#pragma once
// What the context panel draws: the loaded sources merged with the mode,
// the presets, the mixer and the weights.

#include <QList>
#include <QString>
#include <optional>

#include "features/context_panel/domain/context_source.hpp"
#include "features/context_panel/domain/mixer_settings.hpp"
#include "core/utils/ordered_map.hpp"

// The weight the latest assembly gave each source.
using ContextWeights = OrderedMap<double>;

// The panel's merged list: the entries, loading while the sources or the
// mixer are, the sources' load failure, and the selections each entry shows.
struct PanelList {
    QList<ContextSource> sources;
    bool isLoading = false;
    std::optional<QString> error;
    MixerSettings selection;
    ContextWeights weights;

    bool isSourceIncluded(const QString& id) const { return selection.isIncluded(id); }
    std::optional<double> getWeight(const QString& id) const;
    qint64 totalTokens() const;
    qint64 totalIncludedTokens() const;
};

// The ids of the entries that stand for the two modes in the source list,
// and the prefix of the entries that stand for presets.
inline const QString virtualAnonymousModeId = QStringLiteral("virtual-anonymous-mode");
inline const QString virtualGlobalContextId = QStringLiteral("virtual-global-context");
inline const QString presetEntryPrefix = QStringLiteral("preset-");
