// The lock-aware assembly: the tiered selection with the user's mutes, solos
// and locked relevances applied, reporting locked sources that did not fit.

#include "common/console.hpp"
#include "context_router/budget.hpp"
#include "context_router/context_block.hpp"
#include "context_router/weighing_and_selection.hpp"
#include "context_router/number_text.hpp"
#include "context_router/tiers.hpp"

namespace quillfen::context_router {

namespace {

const LockSettings* lock_of(const LockMap& locks, const std::string& source_id) {
    const auto found = locks.find(source_id);
    return found == locks.end() ? nullptr : &found->second;
}

// Whether the mixer lets the entry in; prints why not.
bool admitted(const ContextEntry& entry, const LockSettings* lock, bool solo) {
    const std::string label(display_label(entry.label));
    if (solo) {
        // A soloed source is taken even when it is also muted.
        if (lock && lock->is_soloed) return true;
        console::entry("🔇", "'" + label + "': skipped (not solo'd)");
        return false;
    }
    if (lock && lock->is_muted) {
        console::entry("🔇", "'" + label + "': muted");
        return false;
    }
    return true;
}

LockAwareContext everything_in_full(std::vector<LoadedSource>& ranked) {
    LockAwareContext assembled;
    assembled.entries.reserve(ranked.size());
    for (auto& source : ranked) {
        assembled.entries.push_back(
            {std::move(source.data.content), std::move(source.label), source.weight, ContextTier::full});
    }
    assembled.text = format_context_block(assembled.entries);
    return assembled;
}

LockAwareContext select_within_budget(const std::vector<LoadedSource>& ranked, int32_t requested_tokens) {
    const size_t budget = budget_for_request(requested_tokens);
    console::line("🧠", "Lock-aware assembly: " + std::to_string(ranked.size()) + " sources, " +
                           std::to_string(budget) + " token budget");
    Selection selection;
    std::vector<std::string> overflowed;
    for (const auto& source : ranked) {
        const std::string label(display_label(source.label));
        if (!band_top_tier(source.weight)) {
            console::entry("🚫", "'" + label + "': skipped (weight " + fixed(source.weight, 3) + " below threshold)");
            continue;
        }
        const auto choice = choose_tier(source.weight, source.label, source.data, selection.used, budget);
        if (choice) {
            selection.include(source, *choice);
            console::entry("✅", "'" + label + "': " + std::string(tier_name(choice->tier)) + " tier (weight: " +
                                     fixed(source.weight, 3) + ", ~" + std::to_string(choice->estimate) + " tokens)" +
                                     (source.locked ? " 🔒" : ""));
        } else if (source.locked) {
            console::entry("⚠️", " '" + label + "': OVERFLOW - locked but couldn't fit in budget");
            overflowed.push_back(source.source_id);
        } else {
            console::entry("❌", "'" + label + "': skipped (no tier fits in budget)");
        }
    }
    if (selection.entries.empty()) {
        console::warning("No entries fit within token budget");
        return {"", {}, std::move(overflowed)};
    }
    console::line("🎯", "Selected " + std::to_string(selection.entries.size()) + " entries (~" +
                           std::to_string(selection.used) + " tokens), " + std::to_string(overflowed.size()) +
                           " overflowed");
    std::string text = format_context_block(selection.entries);
    return {std::move(text), std::move(selection.entries), std::move(overflowed)};
}

}  // namespace

asio::awaitable<std::optional<LockAwareContext>> ContextRouter::assemble_context_with_locks(
    std::string query, std::optional<int32_t> requested_tokens, LockMap locks) const {
    const auto entries = co_await hot_state->read();
    if (entries->empty()) co_return std::nullopt;
    const bool solo = solo_mode(locks);
    std::vector<const ContextEntry*> admitted_entries;
    for (const auto& entry : *entries) {
        if (admitted(entry, lock_of(locks, entry.source_id), solo)) admitted_entries.push_back(&entry);
    }
    auto loading = load_all_or_report(admitted_entries);
    auto documents = co_await std::move(loading);
    std::vector<LoadedSource> loaded;
    for (size_t i = 0; i < admitted_entries.size(); ++i) {
        if (!documents[i]) continue;
        const ContextEntry& entry = *admitted_entries[i];
        const LockSettings* lock = lock_of(locks, entry.source_id);
        const bool locked = lock && lock->locked_relevance.has_value();
        loaded.push_back({entry.source_id, entry.label, std::move(*documents[i]), 0.0f, locked});
    }
    if (loaded.empty()) co_return std::nullopt;
    weigh_and_rank(query, loaded, locks);
    if (!requested_tokens) co_return everything_in_full(loaded);
    co_return select_within_budget(loaded, *requested_tokens);
}

}  // namespace quillfen::context_router
