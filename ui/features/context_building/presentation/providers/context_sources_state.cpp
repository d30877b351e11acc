/*
 * Sums token counts over sources and makes changed copies of two list states, the second of which
 * adds selections and weights to the first.
 */
#include "features/context_building/presentation/providers/context_sources_state.hpp"

namespace {
// A source without a count adds 0 to the totals.
qint64 tokensOf(const ContextSource& source) { return source.tokenCount.value_or(0); }
}  // namespace

qint64 ContextSourcesState::totalTokens() const {
    qint64 total = 0;
    for (const ContextSource& source : sources) {
        total += tokensOf(source);
    }
    return total;
}

ContextSourcesState ContextSourcesState::copyWith(bool newIsLoading, std::optional<QList<ContextSource>> newSources,
                                                  std::optional<QString> newError) const {
    // Sources not given are kept, but an error not given is cleared.
    return ContextSourcesState{std::move(newSources).value_or(sources), newIsLoading, std::move(newError)};
}

std::optional<double> ContextSourcesWithSelectionState::getWeight(const QString& id) const {
    const double* weight = weights.find(id);
    // An absent result tells a source without a weight from one whose weight is 0.
    return weight != nullptr ? std::optional<double>(*weight) : std::nullopt;
}

qint64 ContextSourcesWithSelectionState::totalIncludedTokens() const {
    qint64 total = 0;
    for (const ContextSource& source : sources) {
        if (selection.isIncluded(source.id)) {
            total += tokensOf(source);
        }
    }
    return total;
}

ContextSourcesWithSelectionState ContextSourcesWithSelectionState::copyWith(
    bool newIsLoading, std::optional<QList<ContextSource>> newSources, std::optional<QString> newError) const {
    // The base class copies its own part; selection and weights are carried over unchanged.
    return ContextSourcesWithSelectionState{
        ContextSourcesState::copyWith(newIsLoading, std::move(newSources), std::move(newError)), selection, weights};
}
