#pragma once
// Which text of a source a budgeted assembly takes: the weight picks a band,
// the band the fullest tier allowed; the first allowed text that fits wins.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "context_router/source_data.hpp"
#include "context_router/weighted_entry.hpp"

namespace quillfen::context_router {

// Weights below this take no part in a budgeted context.
inline constexpr float kWeightThreshold = 0.1f;

// The fullest tier a weight allows, or nothing below the threshold:
// full from 0.7, detailed from 0.5, brief from 0.3, headline from 0.1.
std::optional<ContextTier> band_top_tier(float weight);

// The source's text of a tier; null for an absent summary.
const std::string* text_of(const SourceData& data, ContextTier tier);
inline std::string* text_of(SourceData& data, ContextTier tier) {
    return const_cast<std::string*>(text_of(std::as_const(data), tier));
}

struct TierChoice {
    ContextTier tier;
    const std::string* text;  // points into the SourceData given to choose_tier
    size_t estimate;
    bool full_text_fallback;  // taken by the full-text try of a band without full
};

// Tries the band's tiers from its top down to headline, skipping absent
// summaries; below 0.7, when none fits, tries the full text last. Estimates use
// the source's own label whichever text is measured.
std::optional<TierChoice> choose_tier(float weight, const std::optional<std::string>& label, const SourceData& data,
                                      size_t used, size_t budget);

}  // namespace quillfen::context_router
