/*
 * Answers the API's two context requests by handing them to the router in the shared slot. Each
 * takes the slot for reading, returns an empty result when no router has been set, awaits one of
 * the router's assemblies and converts its answer through result_of.
 */
#include "api/api.hpp"
#include "context_router/router.hpp"

namespace quillfen::api {

using context_router::AssembledContext;
using context_router::router_slot;

namespace {

ContextAssemblyResult result_of(std::optional<AssembledContext> assembled) {
    if (!assembled) return {};
    return {std::move(assembled->text), std::move(assembled->entries), true,
            std::move(assembled->overflowed_sources)};
}

}  // namespace

awaitable<ContextAssemblyResult> assemble_context_from_router(std::optional<std::string> query,
                                                              std::optional<int32_t> max_tokens) {
    // Kept until the coroutine ends, since `router` below refers into the slot across the awaits.
    const auto slot = co_await router_slot().read();
    if (!slot->has_value()) co_return ContextAssemblyResult{};
    const auto& router = **slot;
    std::optional<AssembledContext> assembled;
    // A token limit decides first: with one, even a missing query goes to the tiered assembly, as
    // an empty string. Without one, an empty but present query still selects similarity.
    if (max_tokens) {
        assembled = co_await router.assemble_context_tiered(query.value_or(""), *max_tokens);
    } else if (query) {
        assembled = co_await router.assemble_context_with_similarity(std::move(*query));
    } else {
        assembled = co_await router.assemble_context();
    }
    co_return result_of(std::move(assembled));
}

awaitable<ContextAssemblyResult> assemble_context_with_locks(std::optional<std::string> query,
                                                             std::optional<int32_t> max_tokens,
                                                             std::vector<SourceLock> locks) {
    const auto slot = co_await router_slot().read();
    if (!slot->has_value()) co_return ContextAssemblyResult{};
    auto assembled = co_await (*slot)->assemble_context_with_locks(query.value_or(""), max_tokens,
                                                                   context_router::build_lock_map(locks));
    co_return result_of(std::move(assembled));
}

}  // namespace quillfen::api
