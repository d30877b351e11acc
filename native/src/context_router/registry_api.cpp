/*
 * Creates the shared router and offers registering, clearing and counting of its entries. Two
 * locks are involved, always taken in the same order: first the slot's, then the entry list's.
 * Only initialization writes to the slot; a new router replaces the old one together with its
 * entries.
 */
#include "api/api.hpp"
#include "common/console.hpp"
#include "context_router/router.hpp"

namespace quillfen::api {

using context_router::ContextRouter;
using context_router::router_slot;

awaitable<std::string> init_context_router(int32_t max_entries) {
    // Requests below 2, negative ones included, become 1 before the cast could wrap them; the
    // message below still reports the number as requested.
    ContextRouter router(max_entries >= 2 ? static_cast<size_t>(max_entries) : 1);
    {
        auto slot = co_await router_slot().write();
        *slot = std::move(router);
    }
    co_return "Context Router initialized (max " + std::to_string(max_entries) + " entries)";
}

awaitable<Status> push_context_update(std::string source_id, std::optional<std::string> label,
                                      std::string sources_dir) {
    // Reading is enough although an entry gets added: the slot itself stays unchanged, and the
    // list has its own lock.
    auto slot = co_await router_slot().read();
    if (!slot->has_value()) co_return Error("Context Router not initialized - call initContextRouter() first");
    co_return co_await (*slot)->push_source_id(std::move(source_id), std::move(label), std::move(sources_dir));
}

awaitable<Result<std::string>> clear_context() {
    auto slot = co_await router_slot().read();
    if (!slot->has_value()) co_return Error("Context Router not initialized");
    {
        auto entries = co_await (*slot)->hot_state->write();
        const size_t cleared = entries->size();
        entries->clear();
        console::line("🧹", "clear_context: Cleared " + std::to_string(cleared) + " context entries");
    }
    co_return std::string("Context cleared");
}

awaitable<int32_t> get_context_size() {
    auto slot = co_await router_slot().read();
    if (!slot->has_value()) co_return 0;
    co_return static_cast<int32_t>(co_await (*slot)->context_size());
}

}  // namespace quillfen::api
