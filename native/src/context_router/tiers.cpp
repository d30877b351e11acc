/*
 * Turns a weight into a choice of text. The weight sets the fullest tier, the walk goes down from
 * there over the summaries that exist, and the running token use decides which text is taken.
 */
#include "context_router/tiers.hpp"

#include "context_router/budget.hpp"

namespace quillfen::context_router {

// The bounds are tested from the highest down, so 0.65 fails 0.7 and gives detailed. A NaN weight
// fails each comparison and gives nothing.
std::optional<ContextTier> band_top_tier(float weight) {
    if (weight >= 0.7f) return ContextTier::full;
    if (weight >= 0.5f) return ContextTier::detailed;
    if (weight >= 0.3f) return ContextTier::brief;
    if (weight >= kWeightThreshold) return ContextTier::headline;
    return std::nullopt;
}

const std::string* text_of(const SourceData& data, ContextTier tier) {
    const std::optional<std::string>* summary = nullptr;
    switch (tier) {
        case ContextTier::full:
            return &data.content;
        case ContextTier::detailed:
            summary = &data.summary_detailed;
            break;
        case ContextTier::brief:
            summary = &data.summary_brief;
            break;
        case ContextTier::headline:
            summary = &data.summary_headline;
            break;
    }
    return *summary ? &**summary : nullptr;
}

std::optional<TierChoice> choose_tier(float weight, const std::optional<std::string>& label, const SourceData& data,
                                      size_t used, size_t budget) {
    const auto top = band_top_tier(weight);
    if (!top) return std::nullopt;
    // The walk relies on the enumerators being numbered in a row from full to headline. A weight
    // of 0.55 tries detailed, brief, headline and then the full text.
    for (auto tier = static_cast<int>(*top); tier <= static_cast<int>(ContextTier::headline); ++tier) {
        const std::string* text = text_of(data, static_cast<ContextTier>(tier));
        if (!text) continue;
        const size_t estimate = token_estimate(label, *text);
        if (fits(used, estimate, budget)) return TierChoice{static_cast<ContextTier>(tier), text, estimate, false};
    }
    // In this band the loop has already tried the full text, so a second try could not succeed.
    if (*top == ContextTier::full) return std::nullopt;
    const size_t estimate = token_estimate(label, data.content);
    if (fits(used, estimate, budget)) return TierChoice{ContextTier::full, &data.content, estimate, true};
    return std::nullopt;
}

}  // namespace quillfen::context_router
