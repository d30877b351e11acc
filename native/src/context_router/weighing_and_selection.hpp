#pragma once
// The steps that the assemblies share once their sources are loaded: weighing,
// locked relevance, ranking, and the two ways of turning ranked sources into an
// assembled context (every one in full text, or the tiers that fit a budget).

#include <cstdint>
#include <string_view>
#include <vector>

#include "context_router/assembled_context.hpp"
#include "context_router/loaded_source.hpp"
#include "context_router/lock_map.hpp"

namespace quillfen::context_router {

// Weighs the sources by similarity to the query (silently), raises each locked
// source to its locked relevance and marks it locked, then ranks them.
void weigh_and_rank(std::string_view query, std::vector<LoadedSource>& sources, const LockMap& locks);

// A weight raised to a locked relevance, never lowered; a NaN on one side gives
// the other side.
float raise_to_locked(float weight, float locked_relevance);

// Every source in list order with its full text, tier full; the texts are
// moved out of the sources.
AssembledContext in_full_text(std::vector<LoadedSource>& sources);

// The two budgeted assemblies select alike; they differ in what they print, and
// only the lock-aware one has locked sources to report as overflowed.
enum class BudgetedAssembly { tiered, lock_aware };

// For each ranked source the fullest text its weight allows that still fits the
// budget left by the request, printing each decision. The chosen texts are
// moved out of the sources.
AssembledContext select_within_budget(std::vector<LoadedSource>& ranked, int32_t requested_tokens,
                                      BudgetedAssembly assembly);

}  // namespace quillfen::context_router
