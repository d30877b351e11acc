#pragma once
// What smart generation puts in front of a prompt: as many of the ranked
// entries as fit its fixed token budget (a too large best entry cut down), and
// the system / user prompt around them.

#include <cstddef>
#include <string>
#include <vector>

#include "context_router/weighted_entry.hpp"

namespace quillfen::smart_generation {

struct SmartSelection {
    std::vector<context_router::WeightedContextEntry> entries;  // in selection order
    size_t used = 0;  // estimates of the entries included whole
};

// Tokens asked for, and the budget and cut length that follow from them.
inline constexpr int32_t kSmartRequestedTokens = 2048;
size_t smart_budget();
size_t smart_truncation_limit();

// Takes the entries in rank order, printing one line for each decision.
SmartSelection select_for_prompt(std::vector<context_router::WeightedContextEntry> ranked);

// The selected entries' context block wrapped with the prompt.
std::string smart_prompt(const std::vector<context_router::WeightedContextEntry>& selected, const std::string& prompt);

}  // namespace quillfen::smart_generation
