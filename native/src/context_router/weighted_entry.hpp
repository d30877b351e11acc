#pragma once
// One entry of an assembled context and the text tier it was taken from. They
// are the very records that cross the bridge, so an assembly's entries go out
// as they are, without a conversion.

#include <optional>
#include <string>
#include <string_view>

#include "api/records.hpp"

namespace quillfen::context_router {

using ContextTier = ContextTierFFI;
using WeightedContextEntry = WeightedContextEntryFFI;

// The name console lines print: "full", "detailed", "brief" or "headline".
std::string_view tier_name(ContextTier tier);

// The label console lines show: the label, or "unlabeled" without one.
inline std::string_view display_label(const std::optional<std::string>& label) {
    return label ? std::string_view(*label) : std::string_view("unlabeled");
}

}  // namespace quillfen::context_router
