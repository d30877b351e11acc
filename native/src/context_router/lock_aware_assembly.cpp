// The lock-aware assembly: the tiered selection with the user's mutes, solos
// and locked relevances applied, reporting locked sources that did not fit.

#include "common/console.hpp"
#include "context_router/source_loading.hpp"
#include "context_router/weighing_and_selection.hpp"

namespace quillfen::context_router {

namespace {

// Whether the mixer lets the entry in; says why not.
bool admitted(const ContextEntry& entry, const LockMap& locks, bool solo, console::Batch& lines) {
    const auto found = locks.find(entry.source_id);
    const LockSettings* lock = found == locks.end() ? nullptr : &found->second;
    const auto quoted_label = [&] { return "'" + std::string(display_label(entry.label)) + "'"; };
    if (solo) {
        // A soloed source is taken even when it is also muted.
        if (lock && lock->is_soloed) return true;
        lines.entry("🔇", quoted_label() + ": skipped (not solo'd)");
        return false;
    }
    if (lock && lock->is_muted) {
        lines.entry("🔇", quoted_label() + ": muted");
        return false;
    }
    return true;
}

}  // namespace

asio::awaitable<std::optional<AssembledContext>> ContextRouter::assemble_context_with_locks(
    std::string query, std::optional<int32_t> requested_tokens, LockMap locks) const {
    const auto entries = co_await hot_state->read();
    if (entries->empty()) co_return std::nullopt;
    const bool solo = solo_mode(locks);
    std::vector<const ContextEntry*> admitted_entries;
    {
        console::Batch lines;  // written before any load failure is
        for (const auto& entry : *entries) {
            if (admitted(entry, locks, solo, lines)) admitted_entries.push_back(&entry);
        }
    }
    auto loading = load_sources(std::move(admitted_entries));
    auto loaded = co_await std::move(loading);
    if (loaded.empty()) co_return std::nullopt;
    weigh_and_rank(query, loaded, locks);
    if (!requested_tokens) co_return in_full_text(loaded);
    co_return select_within_budget(loaded, *requested_tokens, BudgetedAssembly::lock_aware);
}

}  // namespace quillfen::context_router
