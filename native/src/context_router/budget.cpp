/*
 * Estimates token costs in whole tokens, rounded down, and turns a requested limit into a usable
 * budget.
 */
#include "context_router/budget.hpp"

namespace quillfen::context_router {

namespace {

constexpr size_t kBlockOverhead = 20;
constexpr size_t kBytesPerToken = 4;
constexpr int32_t kReservedTokens = 200;

}  // namespace

size_t token_estimate(const std::optional<std::string>& label, const std::string& text) {
    const size_t label_length = label ? label->size() : 0;
    return (label_length + kBlockOverhead + text.size()) / kBytesPerToken;
}

size_t budget_for_request(int32_t requested_tokens) {
    // Compared while still signed: a negative difference cast to size_t would become an enormous
    // budget.
    if (requested_tokens <= kReservedTokens) return 0;
    return static_cast<size_t>(requested_tokens - kReservedTokens);
}

}  // namespace quillfen::context_router
