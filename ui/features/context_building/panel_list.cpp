/*
 * Sums token counts over the source list, looks up weights and builds changed copies of the two
 * list states. A source without a count adds 0: with counts 100, none and 50, and only the first
 * two included, totalTokens() gives 150 and totalIncludedTokens() gives 100.
 */
#include "features/context_building/panel_list.hpp"

namespace {
qint64 tokensOf(const ContextSource& source) { return source.tokenCount.value_or(0); }
}  // namespace

qint64 SourceListing::totalTokens() const {
    qint64 total = 0;
    for (const ContextSource& source : sources) {
        total += tokensOf(source);
    }
    return total;
}

SourceListing SourceListing::copyWith(bool newIsLoading, std::optional<QList<ContextSource>> newSources,
                                                  std::optional<QString> newError) const {
    return SourceListing{std::move(newSources).value_or(sources), newIsLoading, std::move(newError)};
}

std::optional<double> PanelList::getWeight(const QString& id) const {
    const double* weight = weights.find(id);
    // No weight at all stays distinct from a stored weight of 0.
    return weight != nullptr ? std::optional<double>(*weight) : std::nullopt;
}

qint64 PanelList::totalIncludedTokens() const {
    qint64 total = 0;
    for (const ContextSource& source : sources) {
        if (selection.isIncluded(source.id)) {
            total += tokensOf(source);
        }
    }
    return total;
}

PanelList PanelList::copyWith(
    bool newIsLoading, std::optional<QList<ContextSource>> newSources, std::optional<QString> newError) const {
    // The base part goes through SourceListing::copyWith, so both states treat sources and error
    // alike.
    return PanelList{
        SourceListing::copyWith(newIsLoading, std::move(newSources), std::move(newError)), selection, weights};
}
