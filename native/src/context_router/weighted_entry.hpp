#pragma once
// One entry of an assembled context and the text tier it was taken from.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/records.hpp"

namespace quillfen::context_router {

enum class ContextTier : uint8_t { full = 0, detailed = 1, brief = 2, headline = 3 };

// The name console lines print: "full", "detailed", "brief" or "headline".
std::string_view tier_name(ContextTier tier);

struct WeightedContextEntry {
    std::string content;
    std::optional<std::string> label;
    float weight = 0.0f;
    ContextTier tier = ContextTier::full;
    bool operator==(const WeightedContextEntry&) const = default;
};

std::vector<WeightedContextEntryFFI> to_ffi(std::vector<WeightedContextEntry> entries);

// The label console lines show: the label, or "unlabeled" without one.
inline std::string_view display_label(const std::optional<std::string>& label) {
    return label ? std::string_view(*label) : std::string_view("unlabeled");
}

}  // namespace quillfen::context_router
