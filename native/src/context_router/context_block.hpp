#pragma once
// Joins assembled entries into the one context text that precedes a message.

#include <string>
#include <vector>

#include "context_router/weighted_entry.hpp"

namespace quillfen::context_router {

// Each entry as "### {label}\n{content}" (its content alone without a label),
// joined in list order by "\n\n---\n\n".
std::string format_context_block(const std::vector<WeightedContextEntry>& entries);

}  // namespace quillfen::context_router
