/*
 * Weighs sources by their place in the registration list, the newest highest, and returns them in
 * full text without a budget. The member function takes the list's read lock and passes the list
 * to the free function, which takes no lock itself.
 */
#include "context_router/recency_assembly.hpp"

#include "common/console.hpp"
#include "context_router/source_loading.hpp"
#include "context_router/weighing_and_selection.hpp"

namespace quillfen::context_router {

asio::awaitable<std::optional<AssembledContext>> assemble_by_recency(const std::vector<ContextEntry>& entries) {
    const size_t count = entries.size();
    console::line("🔍", "assemble_context: hot_state has " + std::to_string(count) + " entries");
    if (count == 0) {
        console::line("🔍", "assemble_context: hot_state empty, returning None");
        co_return std::nullopt;
    }
    auto loading = load_sources(entries);
    auto loaded = co_await std::move(loading);
    if (loaded.empty()) co_return std::nullopt;
    // A source that failed to load still counts, so later weights do not move up.
    for (auto& source : loaded) {
        // With three entries of which the middle one failed, the others get 1/3 and 1, not 1/2 and
        // 1.
        source.weight = count == 1 ? 1.0f : static_cast<float>(source.position + 1) / static_cast<float>(count);
    }
    co_return in_full_text(loaded);
}

asio::awaitable<std::optional<AssembledContext>> ContextRouter::assemble_context() const {
    const auto entries = co_await hot_state->read();
    co_return co_await assemble_by_recency(*entries);
}

}  // namespace quillfen::context_router
