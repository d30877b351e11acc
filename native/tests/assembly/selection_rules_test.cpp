// The rules every assembly shares: estimates, budgets, bands and tier choice,
// the block format, the similarity weight and the ranking.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "context_router/budget.hpp"
#include "context_router/context_block.hpp"
#include "context_router/weighing_and_selection.hpp"
#include "context_router/ranking.hpp"
#include "context_router/similarity.hpp"
#include "context_router/tiers.hpp"

namespace quillfen::context_router {
namespace {

using std::optional;
using std::string;

TEST(TokenEstimate, CountsLabelOverheadAndTextInBytesWithIntegerDivision) {
    struct Case {
        optional<string> label;
        string text;
        size_t expected;
    };
    // The three lengths are added first and the sum is divided once, rounding down: 23 / 4 gives
    // 5. The fixed 20 means that even an empty text without a label costs 5 tokens.
    const Case cases[] = {
        {"Notes", string(100, 'x'), 31},  // (5 + 20 + 100) / 4
        {std::nullopt, "abc", 5},         // (0 + 20 + 3) / 4
        {std::nullopt, "", 5},
        {"", "", 5},                      // an empty label is still a label of length 0
        {"Doc", string(400, 'd'), 105},
        {"Ünï", "é", 6},                  // bytes, not characters: (5 + 20 + 2) / 4
    };
    for (const auto& c : cases) {
        EXPECT_EQ(token_estimate(c.label, c.text), c.expected) << c.label.value_or("<none>") << " / " << c.text;
    }
}

TEST(Budget, KeepsAReserveOf200AndNeverGoesBelowZero) {
    // The clamp at zero has to happen while the value is still signed: -5 - 200 turned into a
    // size_t would become an enormous budget. The largest request gives 2147483647 - 200 =
    // 2147483447.
    const std::pair<int32_t, size_t> cases[] = {
        {1000, 800}, {201, 1}, {200, 0}, {150, 0}, {0, 0}, {-5, 0}, {std::numeric_limits<int32_t>::max(), 2147483447},
    };
    for (const auto& [request, budget] : cases) EXPECT_EQ(budget_for_request(request), budget) << request;
}

// The arguments are the tokens already used, the estimate of the next text and the budget. 70 + 30
// = 100 is accepted and 101 is not. Since an estimate is at least 5, a budget of 0 admits no text
// at all.
TEST(Budget, ATextWhoseEstimateEqualsTheBudgetFits) {
    EXPECT_TRUE(fits(0, 100, 100));
    EXPECT_TRUE(fits(70, 30, 100));
    EXPECT_FALSE(fits(70, 31, 100));
    EXPECT_FALSE(fits(0, 5, 0));
}

TEST(TierBands, SinglePrecisionBoundaries) {
    // Each lower bound belongs to its own band, and nextafter gives the closest float beneath it,
    // so these pairs pin the exact edge. The comparison must be made with float constants: 0.7f is
    // slightly less than the double 0.7, so a double bound would push it down to detailed.
    const std::pair<float, optional<ContextTier>> cases[] = {
        {1.0f, ContextTier::full},
        {0.7f, ContextTier::full},
        {std::nextafter(0.7f, 0.0f), ContextTier::detailed},
        {0.5f, ContextTier::detailed},
        {std::nextafter(0.5f, 0.0f), ContextTier::brief},
        {0.3f, ContextTier::brief},
        {std::nextafter(0.3f, 0.0f), ContextTier::headline},
        {0.1f, ContextTier::headline},
        {std::nextafter(0.1f, 0.0f), std::nullopt},
        {0.0f, std::nullopt},
        {5.0f, ContextTier::full},  // a locked relevance beyond 1 still means everything
    };
    for (const auto& [weight, tier] : cases) EXPECT_EQ(band_top_tier(weight), tier) << weight;
}

struct TierCase {
    const char* name;
    float weight;
    SourceData data;
    // Tokens taken by sources chosen earlier; they count against the budget together with the new
    // estimate.
    size_t used;
    size_t budget;
    optional<ContextTier> tier;  // nothing chosen when absent
    // Compared only when a tier is expected, so cases that choose nothing leave this and the flag
    // below at their defaults.
    size_t estimate = 0;
    bool full_text_fallback = false;
};

// Builds a source from text lengths alone. An absent length means there is no such summary, while
// 0 means a summary that exists and is empty; the two behave differently in the tier choice.
SourceData texts(size_t full, optional<size_t> detailed, optional<size_t> brief, optional<size_t> headline) {
    const auto make = [](optional<size_t> n) { return n ? optional<string>(string(*n, 's')) : std::nullopt; };
    return {string(full, 'f'), make(detailed), make(brief), make(headline)};
}

TEST(TierChoice, TriesTheBandFromItsTopThenTheFullTextBelowBandOne) {
    // Every case uses the label "Doc" (3 bytes): estimate = (23 + length) / 4.
    const TierCase cases[] = {
        {"worked example: detailed too large, brief fits", 0.55f, texts(4000, 400, 100, std::nullopt), 0, 100,
         ContextTier::brief, 30},
        {"band 1 takes the full text first", 0.9f, texts(100, 40, 20, 8), 0, 100, ContextTier::full, 30},
        {"band 1 steps down to a summary", 0.7f, texts(4000, 400, 100, 8), 0, 100, ContextTier::brief, 30},
        {"band 1 never retries the full text", 0.75f, texts(4000, std::nullopt, std::nullopt, std::nullopt), 0, 100,
         std::nullopt},
        {"band 2 skips absent summaries", 0.6f, texts(4000, std::nullopt, std::nullopt, 57), 0, 100,
         ContextTier::headline, 20},
        {"band 3 never takes detailed", 0.4f, texts(4000, 10, std::nullopt, std::nullopt), 0, 100, std::nullopt},
        {"band 3 without summaries tries the full text", 0.4f, texts(77, std::nullopt, std::nullopt, std::nullopt), 0,
         25, ContextTier::full, 25, true},
        {"full-text try after summaries that did not fit", 0.2f, texts(77, std::nullopt, std::nullopt, 400), 0, 25,
         ContextTier::full, 25, true},
        {"the running total counts", 0.55f, texts(4000, 400, 100, std::nullopt), 71, 100, std::nullopt},
        {"an empty summary is a candidate", 0.35f, texts(4000, std::nullopt, 0, std::nullopt), 0, 5,
         ContextTier::brief, 5},
        {"below the threshold nothing", 0.05f, texts(1, 1, 1, 1), 0, 1000, std::nullopt},
        {"a budget of 0 admits nothing", 1.0f, texts(0, 0, 0, 0), 0, 0, std::nullopt},
    };
    const optional<string> label = "Doc";
    for (const auto& c : cases) {
        const auto choice = choose_tier(c.weight, label, c.data, c.used, c.budget);
        // Fatal on purpose: past this point both optionals are known to agree, so the expected
        // tier can be dereferenced whenever a choice exists.
        ASSERT_EQ(choice.has_value(), c.tier.has_value()) << c.name;
        if (!choice) continue;
        EXPECT_EQ(choice->tier, *c.tier) << c.name;
        EXPECT_EQ(choice->estimate, c.estimate) << c.name;
        EXPECT_EQ(choice->full_text_fallback, c.full_text_fallback) << c.name;
        EXPECT_EQ(choice->text, text_of(c.data, choice->tier)) << c.name;
    }
}

TEST(ContextBlock, HeadingsForLabelsAndTheSeparatorBetweenBlocksOnly) {
    EXPECT_EQ(format_context_block({{"x", "A", 1.0f, ContextTier::full}, {"y", std::nullopt, 0.5f, ContextTier::brief}}),
              "### A\nx\n\n---\n\ny");
    EXPECT_EQ(format_context_block({{"only", std::nullopt, 1.0f, ContextTier::full}}), "only");
    EXPECT_EQ(format_context_block({}), "");
    // An empty label still produces a heading line, whereas an absent one produces none. Empty
    // texts keep their place too, so the separator appears between two blocks that have no
    // content.
    EXPECT_EQ(format_context_block({{"", "", 0.0f, ContextTier::full}, {"", std::nullopt, 0.0f, ContextTier::full}}),
              "### \n\n\n---\n\n");
}

TEST(SimilarityWeight, DotProductClampedAtZero) {
    EXPECT_FLOAT_EQ(similarity({0.6f, 0.8f}, {0.6f, 0.8f}), 1.0f);
    // The result is the plain dot product, with no division by the vector lengths: 1 * -0.5 + 0 *
    // 0.5 = -0.5. It equals the cosine only for vectors of length 1. Clamping is left to
    // similarity_weight, so callers can still see the negative value.
    EXPECT_FLOAT_EQ(similarity({1.0f, 0.0f}, {-0.5f, 0.5f}), -0.5f);
    EXPECT_EQ(similarity({1.0f}, {1.0f, 0.0f}), 0.0f);  // different lengths
    EXPECT_EQ(similarity({}, {}), 0.0f);
    EXPECT_EQ(similarity_weight(0.25f), 0.25f);
    EXPECT_EQ(similarity_weight(-0.5f), 0.0f);
    // NaN must not get through as a weight: every ordering comparison with it is false, which
    // would break the sort that ranks the entries.
    EXPECT_EQ(similarity_weight(std::nanf("")), 0.0f);
}

TEST(SimilarityWeight, AccumulatesInSinglePrecisionInIndexOrder) {
    // 1e8 + 1 - 1e8 is 0 in single precision when summed left to right.
    EXPECT_EQ(similarity({1e8f, 1.0f, -1e8f}, {1.0f, 1.0f, 1.0f}), 0.0f);
}

TEST(LockedRelevance, RaisesButNeverLowersAndSkipsNaN) {
    EXPECT_EQ(raise_to_locked(0.2f, 0.8f), 0.8f);
    EXPECT_EQ(raise_to_locked(0.6f, 0.3f), 0.6f);
    // A NaN on either side yields the other value, so a bad lock cannot erase a computed weight,
    // and a bad weight still gives way to the lock.
    EXPECT_EQ(raise_to_locked(0.4f, std::nanf("")), 0.4f);
    EXPECT_EQ(raise_to_locked(std::nanf(""), 0.4f), 0.4f);
}

TEST(Ranking, HighestFirstAndStableOnEqualWeights) {
    struct Item {
        int id;
        float weight;
    };
    // The two items at 0.9 come out as 1, 4 and the three at 0.5 as 0, 2, 5, each group in its
    // input order. An unstable sort could swap equals, which would change both the text order and
    // who gets the budget first.
    std::vector<Item> items = {{0, 0.5f}, {1, 0.9f}, {2, 0.5f}, {3, 0.0f}, {4, 0.9f}, {5, 0.5f}};
    rank_by_weight(items);
    std::vector<int> order;
    for (const auto& item : items) order.push_back(item.id);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 0, 2, 5, 3}));
}

}  // namespace
}  // namespace quillfen::context_router
