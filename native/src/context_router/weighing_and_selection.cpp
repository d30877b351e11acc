#include "context_router/weighing_and_selection.hpp"

#include <cmath>

#include "common/console.hpp"
#include "context_router/number_text.hpp"
#include "context_router/ranking.hpp"
#include "context_router/similarity.hpp"

namespace quillfen::context_router {

namespace {

void apply_locked_relevance(std::vector<LoadedSource>& sources, const LockMap& locks) {
    if (locks.empty()) return;
    for (auto& source : sources) {
        const auto lock = locks.find(source.source_id);
        if (lock == locks.end() || !lock->second.locked_relevance) continue;
        const float locked = *lock->second.locked_relevance;
        const float actual = source.weight;
        source.weight = raise_to_locked(actual, locked);
        if (locked > actual) {
            console::entry("🔒", "'" + std::string(display_label(source.label)) + "': locked at " +
                                     fixed(locked * 100.0f, 0) + "% (actual: " + fixed(actual * 100.0f, 0) + "%)");
        }
    }
}

}  // namespace

float raise_to_locked(float weight, float locked_relevance) {
    if (std::isnan(locked_relevance)) return weight;
    if (std::isnan(weight)) return locked_relevance;
    return weight < locked_relevance ? locked_relevance : weight;
}

void weigh_and_rank(std::string_view query, std::vector<LoadedSource>& sources, const LockMap& locks) {
    weigh_silently(query, sources);
    apply_locked_relevance(sources, locks);
    rank_by_weight(sources);
}

void Selection::include(const LoadedSource& source, const TierChoice& choice) {
    entries.push_back({*choice.text, source.label, source.weight, choice.tier});
    used += choice.estimate;
}

}  // namespace quillfen::context_router
