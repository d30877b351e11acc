#pragma once
// What the router's assemblies answer when they have something.

#include <string>
#include <vector>

#include "context_router/weighted_entry.hpp"

namespace quillfen::context_router {

struct AssembledContext {
    std::string text;
    std::vector<WeightedContextEntry> entries;
    std::vector<std::string> overflowed_sources;  // locked sources that did not fit; only the lock-aware one has any
};

}  // namespace quillfen::context_router
