#pragma once
// Token arithmetic of the budgeted assemblies. The core estimates in bytes of
// UTF-8 text: about four bytes a token, plus room for the block's heading.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillfen::context_router {

// (label length + 20 + text length) / 4; the 20 counts even without a label.
size_t token_estimate(const std::optional<std::string>& label, const std::string& text);

// The request less a reserve of 200 tokens, and 0 for any request of 200 or less.
size_t budget_for_request(int32_t requested_tokens);

// Whether a text of `estimate` tokens still fits after `used` tokens.
inline bool fits(size_t used, size_t estimate, size_t budget) { return used + estimate <= budget; }

}  // namespace quillfen::context_router
