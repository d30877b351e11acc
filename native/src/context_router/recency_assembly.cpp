#include "context_router/recency_assembly.hpp"

#include "common/console.hpp"
#include "context_router/context_block.hpp"
#include "context_router/source_loading.hpp"

namespace quillfen::context_router {

asio::awaitable<std::optional<AssembledContext>> assemble_by_recency(const std::vector<ContextEntry>& entries) {
    const size_t count = entries.size();
    console::line("🔍", "assemble_context: hot_state has " + std::to_string(count) + " entries");
    if (count == 0) {
        console::line("🔍", "assemble_context: hot_state empty, returning None");
        co_return std::nullopt;
    }
    AssembledContext assembled;
    auto loading = load_all_or_report(entries);
    auto loaded = co_await std::move(loading);
    for (size_t i = 0; i < count; ++i) {
        auto& data = loaded[i];
        if (!data) continue;  // its position still counts, so later weights do not move up
        const float weight = count == 1 ? 1.0f : static_cast<float>(i + 1) / static_cast<float>(count);
        assembled.entries.push_back({std::move(data->content), entries[i].label, weight, ContextTier::full});
    }
    if (assembled.entries.empty()) co_return std::nullopt;
    assembled.text = format_context_block(assembled.entries);
    co_return assembled;
}

asio::awaitable<std::optional<AssembledContext>> ContextRouter::assemble_context() const {
    const auto entries = co_await hot_state->read();
    co_return co_await assemble_by_recency(*entries);
}

}  // namespace quillfen::context_router
