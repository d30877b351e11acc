// The tiered assembly: for each source, ranked by similarity to the query, the
// fullest text its weight allows that still fits the token budget.

#include "context_router/source_loading.hpp"
#include "context_router/weighing_and_selection.hpp"

namespace quillfen::context_router {

asio::awaitable<std::optional<AssembledContext>> ContextRouter::assemble_context_tiered(
    std::string query, int32_t requested_tokens) const {
    const auto entries = co_await hot_state->read();
    if (entries->empty()) co_return std::nullopt;
    auto loading = load_sources(*entries);
    auto loaded = co_await std::move(loading);
    if (loaded.empty()) co_return std::nullopt;
    weigh_and_rank(query, loaded, {});
    auto assembled = select_within_budget(loaded, requested_tokens, BudgetedAssembly::tiered);
    if (assembled.entries.empty()) co_return std::nullopt;
    co_return assembled;
}

}  // namespace quillfen::context_router
