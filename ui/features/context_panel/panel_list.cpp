/*
 * Adds up token counts over the entries and looks up weights; an entry without a count adds 0.
 */
#include "features/context_panel/panel_list.hpp"

namespace {
qint64 tokensOf(const ContextSource& source) { return source.tokenCount.value_or(0); }
}  // namespace

qint64 PanelList::totalTokens() const {
    qint64 total = 0;
    for (const ContextSource& source : sources) {
        total += tokensOf(source);
    }
    return total;
}

std::optional<double> PanelList::getWeight(const QString& id) const {
    const double* weight = weights.find(id);
    return weight != nullptr ? std::optional<double>(*weight) : std::nullopt;
}

qint64 PanelList::totalIncludedTokens() const {
    qint64 total = 0;
    for (const ContextSource& source : sources) {
        // The flag alone decides: of entries with 100 and 50 tokens, the first included and the
        // second not, the total is 100.
        if (selection.isIncluded(source.id)) {
            total += tokensOf(source);
        }
    }
    return total;
}
