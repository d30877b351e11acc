#pragma once
// The steps that the tiered and the lock-aware assemblies share once their
// sources are loaded: weighing, locked relevance, ranking and the running
// selection under a budget.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "context_router/loaded_source.hpp"
#include "context_router/lock_map.hpp"
#include "context_router/source_loading.hpp"
#include "context_router/tiers.hpp"
#include "context_router/weighted_entry.hpp"

namespace quillfen::context_router {

// Weighs the sources by similarity to the query (silently), raises each locked
// source to its locked relevance, then ranks them.
void weigh_and_rank(std::string_view query, std::vector<LoadedSource>& sources, const LockMap& locks);

// A weight raised to a locked relevance, never lowered; a NaN on one side gives
// the other side.
float raise_to_locked(float weight, float locked_relevance);

struct Selection {
    std::vector<WeightedContextEntry> entries;
    size_t used = 0;

    void include(const LoadedSource& source, const TierChoice& choice);
};

}  // namespace quillfen::context_router
