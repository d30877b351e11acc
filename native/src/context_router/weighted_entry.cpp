#include "context_router/weighted_entry.hpp"

namespace quillfen::context_router {

std::string_view tier_name(ContextTier tier) {
    switch (tier) {
        case ContextTier::full:
            return "full";
        case ContextTier::detailed:
            return "detailed";
        case ContextTier::brief:
            return "brief";
        case ContextTier::headline:
            return "headline";
    }
    return "full";
}

std::vector<WeightedContextEntryFFI> to_ffi(std::vector<WeightedContextEntry> entries) {
    std::vector<WeightedContextEntryFFI> converted;
    converted.reserve(entries.size());
    for (auto& entry : entries) {
        converted.push_back({std::move(entry.content), std::move(entry.label), entry.weight,
                             static_cast<ContextTierFFI>(entry.tier)});
    }
    return converted;
}

}  // namespace quillfen::context_router
