/*
 * Checks which ranked entries go into a smart prompt and how the prompt text is put together, with
 * no server or embedding engine. Entries of known size pass through `select` to select_for_prompt,
 * which takes them in the order given, and the tests compare the kept entries, the token count and
 * the console report. The first entry is cut when it is too large, while later ones are skipped.
 * The last test formats entries with smart_prompt directly.
 */
#include <gtest/gtest.h>

#include "smart_generation/smart_selection.hpp"

namespace quillfen::smart_generation {
namespace {

using context_router::WeightedContextEntry;

// An unlabelled entry whose token estimate is `tokens`.
WeightedContextEntry of_tokens(size_t tokens, float weight) {
    // The estimate counts content and label plus 20 characters, at four characters per token: 1000
    // tokens need 3980 characters. `tokens` must be at least 5, or the unsigned subtraction wraps
    // around.
    return {std::string(tokens * 4 - 20, 'x'), std::nullopt, weight};
}

struct Selected {
    SmartSelection selection;
    std::string console;
};

Selected select(std::vector<WeightedContextEntry> ranked) {
    ::testing::internal::CaptureStdout();
    SmartSelection selection = select_for_prompt(std::move(ranked));
    return {std::move(selection), ::testing::internal::GetCapturedStdout()};
}

TEST(SmartSelection, TheBudgetAndCutFollowFromTheRequestedTokens) {
    EXPECT_EQ(smart_budget(), 1848u);
    // The cut is 100 characters below the budget's 1848 * 4 = 7392.
    EXPECT_EQ(smart_truncation_limit(), 7292u);
}

TEST(SmartSelection, SkipsWhatDoesNotFitAndKeepsLookingForSmallerEntries) {
    // After 1000 tokens 848 remain, so 900 is 52 too many, but 500 still fits and brings the total
    // to 1500.
    const Selected s = select({of_tokens(1000, 0.9f), of_tokens(900, 0.8f), of_tokens(500, 0.45f)});

    ASSERT_EQ(s.selection.entries.size(), 2u);
    EXPECT_FLOAT_EQ(s.selection.entries[1].weight, 0.45f);
    EXPECT_EQ(s.selection.used, 1500u);
    EXPECT_EQ(s.console,
              "🧠 [CORE] Smart assembly: 3 entries, 1848 token budget\n"
              "  ✅ Including 'unlabeled' (weight: 0.900, ~1000 tokens)\n"
              "  ❌ Skipping 'unlabeled' (would exceed budget by ~52 tokens)\n"
              "  ✅ Including 'unlabeled' (weight: 0.450, ~500 tokens)\n"
              "🎯 [CORE] Selected 2 entries (~1500 tokens used)\n");
}

TEST(SmartSelection, CutsDownATooLargeFirstEntryAndStopsThere) {
    const Selected s = select({{std::string(20000, 'a'), std::nullopt, 0.8f}, of_tokens(10, 0.5f)});

    ASSERT_EQ(s.selection.entries.size(), 1u);
    // 20000 - 7292 = 12708 characters are dropped. The marker adds 33, which gives the 7325 in the
    // report. The cut entry is not counted as used, and the 10-token entry after it is left out
    // although it is small.
    const std::string marker = "\n\n[... truncated 12708 chars ...]";
    EXPECT_EQ(s.selection.entries[0].content, std::string(7292, 'a') + marker);
    EXPECT_EQ(s.selection.used, 0u);
    EXPECT_EQ(s.console,
              "🧠 [CORE] Smart assembly: 2 entries, 1848 token budget\n"
              "  ✂️  Truncating 'unlabeled' (20000 → 7325 chars, weight: 0.800)\n"
              "🎯 [CORE] Selected 1 entries (~0 tokens used)\n");
}

TEST(SmartSelection, AFirstEntryTooLargeOnlyByItsLabelStaysWhole) {
    // The label tips it over: (7292 + 100 + 20) / 4 = 1853 tokens, against 1828 without it. The
    // content is exactly at the cut limit, so the truncation path removes nothing and adds no
    // marker.
    const Selected s = select({{std::string(7292, 'a'), std::string(100, 'L'), 0.7f}});

    ASSERT_EQ(s.selection.entries.size(), 1u);
    EXPECT_EQ(s.selection.entries[0].content, std::string(7292, 'a'));
    EXPECT_EQ(s.selection.entries[0].label, std::string(100, 'L'));
    EXPECT_NE(s.console.find("  ✂️  Truncating '" + std::string(100, 'L') + "' (7292 → 7292 chars, weight: 0.700)\n"),
              std::string::npos);
}

TEST(SmartSelection, ALaterEntryLargerThanTheBudgetIsSkippedNotCut) {
    const Selected s = select({of_tokens(10, 0.9f), {std::string(20000, 'b'), "Big", 0.8f}});

    ASSERT_EQ(s.selection.entries.size(), 1u);
    EXPECT_EQ(s.selection.used, 10u);
    // The entry is (20000 + 3 + 20) / 4 = 5005 tokens, and 10 + 5005 - 1848 = 3167.
    EXPECT_NE(s.console.find("  ❌ Skipping 'Big' (would exceed budget by ~3167 tokens)\n"), std::string::npos);
}

TEST(SmartSelection, ACutInsideACharacterMovesBackToTheCharacterBefore) {
    std::string euros;
    for (int i = 0; i < 4000; ++i) euros += "€";  // three bytes each

    const Selected s = select({{euros, std::nullopt, 0.9f}});

    const std::string& content = s.selection.entries.at(0).content;
    // Byte 7292 falls inside the 2431st character, so the cut moves back to 2430 * 3 = 7290, and
    // 12000 - 7290 = 4710 bytes are dropped.
    EXPECT_EQ(content, euros.substr(0, 7290) + "\n\n[... truncated 4710 chars ...]");
}

TEST(SmartSelection, ThePromptWrapsTheContextBlockAndTheQuestion) {
    const std::string prompt =
        smart_prompt({{"x", "A", 0.9f}, {"y", std::nullopt, 0.5f}}, "first line\nsecond line");
    EXPECT_EQ(prompt,
              "<system>\n"
              "You are a helpful AI assistant.\n"
              "\n"
              "The following context contains relevant information from the user's workspace.\n"
              "Use this context as background knowledge when answering the user's question.\n"
              "\n"
              "IMPORTANT: Do NOT summarize or describe the context unless specifically asked.\n"
              "Answer the user's question naturally, incorporating relevant details from the context when helpful.\n"
              "\n"
              "CONTEXT:\n"
              "### A\nx\n\n---\n\ny\n"
              "</system>\n\n<user>\nfirst line\nsecond line\n</user>");
}

}  // namespace
}  // namespace quillfen::smart_generation
