/*
 * Takes loaded sources from raw data to an assembled context. weigh_and_rank sets the weights and
 * the order, and after it either in_full_text takes the whole list or select_within_budget picks
 * tiers while adding up the tokens used. Both move texts and labels out of the sources, so a list
 * can be assembled once. The locked mark set during weighing later decides whether a source
 * without room is reported as overflowed.
 */
#include "context_router/weighing_and_selection.hpp"

#include <cmath>
#include <string>

#include "common/console.hpp"
#include "context_router/budget.hpp"
#include "context_router/context_block.hpp"
#include "context_router/number_text.hpp"
#include "context_router/ranking.hpp"
#include "context_router/similarity.hpp"
#include "context_router/tiers.hpp"

namespace quillfen::context_router {

namespace {

// A lock without a relevance changes nothing and leaves the source unmarked. With one, the source
// is marked locked even when its own weight is already higher.
void apply_locked_relevance(std::vector<LoadedSource>& sources, const LockMap& locks) {
    if (locks.empty()) return;
    console::Batch lines;
    for (auto& source : sources) {
        const auto lock = locks.find(source.source_id);
        if (lock == locks.end() || !lock->second.locked_relevance) continue;
        const float locked = *lock->second.locked_relevance;
        const float actual = source.weight;
        source.locked = true;
        source.weight = raise_to_locked(actual, locked);
        // A line is printed just for a real raise: 0.42 locked at 0.8 prints 80% with 42% as the
        // actual value. A NaN weight is replaced without a line, since the comparison is then
        // false.
        if (locked > actual) {
            lines.entry("🔒", "'" + std::string(display_label(source.label)) + "': locked at " +
                                  fixed(locked * 100.0f, 0) + "% (actual: " + fixed(actual * 100.0f, 0) + "%)");
        }
    }
}

// The line of a source whose text was chosen.
std::string included_line(const LoadedSource& source, const TierChoice& choice, BudgetedAssembly assembly) {
    std::string line = "'" + std::string(display_label(source.label)) + "': " + std::string(tier_name(choice.tier)) +
                       " tier (weight: " + fixed(source.weight, 3);
    if (assembly == BudgetedAssembly::tiered) {
        // The dereference relies on the caller having skipped sources whose weight has no band.
        line += ", max: " + std::string(tier_name(*band_top_tier(source.weight)));
    }
    line += ", ~" + std::to_string(choice.estimate) + " tokens)";
    if (source.locked) line += " 🔒";
    return line;
}

}  // namespace

float raise_to_locked(float weight, float locked_relevance) {
    // Comparisons with NaN are false, so without these two tests a NaN weight would be returned in
    // place of the locked relevance.
    if (std::isnan(locked_relevance)) return weight;
    if (std::isnan(weight)) return locked_relevance;
    return weight < locked_relevance ? locked_relevance : weight;
}

// The order matters: locks raise weights that must already be computed, and ranking has to see the
// raised values.
void weigh_and_rank(std::string_view query, std::vector<LoadedSource>& sources, const LockMap& locks) {
    weigh_silently(query, sources);
    apply_locked_relevance(sources, locks);
    rank_by_weight(sources);
}

AssembledContext in_full_text(std::vector<LoadedSource>& sources) {
    AssembledContext assembled;
    assembled.entries.reserve(sources.size());
    for (auto& source : sources) {
        assembled.entries.push_back(
            {std::move(source.data.content), std::move(source.label), source.weight, ContextTier::full});
    }
    // The block is formatted from the entries, since the sources have given up their contents by
    // now.
    assembled.text = format_context_block(assembled.entries);
    return assembled;
}

AssembledContext select_within_budget(std::vector<LoadedSource>& ranked, int32_t requested_tokens,
                                      BudgetedAssembly assembly) {
    const bool tiered = assembly == BudgetedAssembly::tiered;
    const size_t budget = budget_for_request(requested_tokens);
    console::Batch lines;
    lines.line("🧠", std::string(tiered ? "Tiered" : "Lock-aware") + " assembly: " +
                           std::to_string(ranked.size()) + " sources, " + std::to_string(budget) + " token budget");
    AssembledContext assembled;
    size_t used = 0;
    for (auto& source : ranked) {
        const std::string label(display_label(source.label));
        // This test comes before the lock is considered, so a source locked at 0.05 that weighs no
        // more than that is skipped here and not counted as overflowed.
        if (!band_top_tier(source.weight)) {
            lines.entry("🚫", "'" + label + "': skipped (weight " + fixed(source.weight, 3) + " below threshold)");
            continue;
        }
        const auto choice = choose_tier(source.weight, source.label, source.data, used, budget);
        if (choice) {
            if (choice->full_text_fallback && tiered) {
                lines.entry("⚠️", " '" + label + "': no summary available, using full (weight: " +
                                         fixed(source.weight, 3) + ")");
            }
            // The line is built before the entry is pushed, because the push moves the label that
            // the line reads.
            lines.entry("✅", included_line(source, *choice, assembly));
            // Later sources see this total, so a high-ranked source can push those after it down
            // to a shorter tier or out.
            used += choice->estimate;
            // The source takes no further part, so its chosen text can move.
            assembled.entries.push_back(
                {std::move(*text_of(source.data, choice->tier)), std::move(source.label), source.weight, choice->tier});
        } else if (source.locked) {
            lines.entry("⚠️", " '" + label + "': OVERFLOW - locked but couldn't fit in budget");
            assembled.overflowed_sources.push_back(source.source_id);
        } else {
            lines.entry("❌", "'" + label + "': skipped (no tier fits in budget)");
        }
    }
    if (assembled.entries.empty()) {
        lines.warning("No entries fit within token budget");
        // The text stays empty here, but the overflowed sources are still handed back, so a caller
        // can tell which locked ones found no room.
        return assembled;
    }
    lines.line("🎯", "Selected " + std::to_string(assembled.entries.size()) + " entries (~" + std::to_string(used) +
                           (tiered ? " tokens used)"
                                   : " tokens), " + std::to_string(assembled.overflowed_sources.size()) +
                                         " overflowed"));
    assembled.text = format_context_block(assembled.entries);
    return assembled;
}

}  // namespace quillfen::context_router
