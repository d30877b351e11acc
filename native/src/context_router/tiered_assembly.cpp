// The tiered assembly: for each source, ranked by similarity to the query, the
// fullest text its weight allows that still fits the token budget.

#include "common/console.hpp"
#include "context_router/budget.hpp"
#include "context_router/context_block.hpp"
#include "context_router/weighing_and_selection.hpp"
#include "context_router/number_text.hpp"
#include "context_router/tiers.hpp"

namespace quillfen::context_router {

// Runs as a coroutine that suspends while the documents load, so the query is taken by value and
// lives in the coroutine's frame. The result is empty in three cases: no entries are registered,
// no document loaded, or no source found room in the budget.
asio::awaitable<std::optional<AssembledContext>> ContextRouter::assemble_context_tiered(
    std::string query, int32_t requested_tokens) const {
    const auto entries = co_await hot_state->read();
    if (entries->empty()) co_return std::nullopt;
    auto loading = load_all_or_report(*entries);
    auto documents = co_await std::move(loading);
    std::vector<LoadedSource> loaded;
    for (size_t i = 0; i < entries->size(); ++i) {
        const ContextEntry& entry = (*entries)[i];
        // The documents line up with the entries by index. An empty slot marks a source that did
        // not load, and that entry is left out here.
        if (documents[i]) loaded.push_back({entry.source_id, entry.label, std::move(*documents[i])});
    }
    if (loaded.empty()) co_return std::nullopt;
    // The empty lock map means that no weight is raised, so the ranking rests on similarity alone.
    weigh_and_rank(query, loaded, {});

    const size_t budget = budget_for_request(requested_tokens);
    console::line("🧠", "Tiered assembly: " + std::to_string(loaded.size()) + " sources, " + std::to_string(budget) +
                           " token budget");
    Selection selection;
    // Selection is greedy in rank order and is not revisited. A source that finds no room does not
    // end the loop, because a shorter one further down may still fit what is left.
    for (const auto& source : loaded) {
        const std::string label(display_label(source.label));
        const std::string weight = fixed(source.weight, 3);
        const auto top = band_top_tier(source.weight);
        if (!top) {
            console::entry("🚫", "'" + label + "': skipped (weight " + weight + " below threshold)");
            continue;
        }
        // The choice points into the source's data, so the loaded sources must stay in place until
        // the choice has been included.
        const auto choice = choose_tier(source.weight, source.label, source.data, selection.used, budget);
        if (!choice) {
            console::entry("❌", "'" + label + "': skipped (no tier fits in budget)");
            continue;
        }
        if (choice->full_text_fallback) {
            console::entry("⚠️", " '" + label + "': no summary available, using full (weight: " + weight + ")");
        }
        selection.include(source, *choice);
        console::entry("✅", "'" + label + "': " + std::string(tier_name(choice->tier)) + " tier (weight: " + weight +
                                 ", max: " + std::string(tier_name(*top)) + ", ~" + std::to_string(choice->estimate) +
                                 " tokens)");
    }
    if (selection.entries.empty()) {
        console::warning("No entries fit within token budget");
        co_return std::nullopt;
    }
    console::line("🎯", "Selected " + std::to_string(selection.entries.size()) + " entries (~" +
                           std::to_string(selection.used) + " tokens used)");
    // Braced initialisers are evaluated from left to right, so the block is formatted from the
    // entries before they are moved away.
    AssembledContext assembled{format_context_block(selection.entries), std::move(selection.entries)};
    co_return assembled;
}

}  // namespace quillfen::context_router
