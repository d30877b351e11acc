// The context panel's small rules: token totals, percentages, when a weight
// moves the bar, drags, the reveal curve and whether a preset still matches.

#include <gtest/gtest.h>

#include "features/context_panel/presentation/context_panel_rules.hpp"
#include "qt_gtest_printers.hpp"

// Pins down the panel's small pure functions with fixed inputs and expected results. No state is
// shared, so each test stands alone. The values sit close to the limits where a rule changes its
// answer.
TEST(ContextPanelRulesTest, TokenCountsReadAsPlainThousandsOrMillions) {
    // Halves round up: 1050 is 1.05 thousand and reads 1.1k, while 1049 stays 1.0k. The unit is
    // chosen from the count before rounding, so 999999 reads 1000.0k, not 1.0M.
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {{0, "0"},         {999, "999"},         {1000, "1.0k"},        {1049, "1.0k"},
                 {1050, "1.1k"},   {1250, "1.3k"},       {1500, "1.5k"},        {999949, "999.9k"},
                 {999999, "1000.0k"}, {1000000, "1.0M"}, {2500000, "2.5M"},     {12345678, "12.3M"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formatTokenCount(c.count), QString::fromLatin1(c.text)) << c.count;
    }
}

TEST(ContextPanelRulesTest, PercentagesRoundHalvesAwayFromZero) {
    // 0.125 is 12.5 percent and is held exactly as a double, so it is a true half: it gives 13,
    // and its negative gives -13.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0%"}, {0.456, "46%"}, {0.125, "13%"}, {0.004, "0%"}, {1.0, "100%"}, {-0.125, "-13%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(percentText(c.value), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST(ContextPanelRulesTest, OnlyAChangeOfMoreThanAThousandthMovesTheBar) {
    // A step of 0.0008 is under the limit of 0.001; 0.0015 is over it, in either direction.
    EXPECT_FALSE(weightMoves(0.5, 0.5008));
    EXPECT_FALSE(weightMoves(0.5, 0.5));
    EXPECT_TRUE(weightMoves(0.5, 0.5015)) << "measured from the last weight moved to, not the last one seen";
    EXPECT_TRUE(weightMoves(0.5, 0.4985));
    EXPECT_TRUE(weightMoves(0.0, 0.3));
}

TEST(ContextPanelRulesTest, ADragAddsItsShareOfTheWidthAndStaysWithinTheBar) {
    EXPECT_DOUBLE_EQ(draggedValue(0.5, 50, 200), 0.75);
    EXPECT_DOUBLE_EQ(draggedValue(0.5, -50, 200), 0.25);
    // 100 of 200 adds 0.5, and 1.4 is held at 1.
    EXPECT_DOUBLE_EQ(draggedValue(0.9, 100, 200), 1.0);
    EXPECT_DOUBLE_EQ(draggedValue(0.1, -100, 200), 0.0);
    EXPECT_DOUBLE_EQ(draggedValue(0.0, 200, 200), 1.0) << "the full width changes the value by 1";
    // With width 0 the share cannot be worked out, as it would divide by zero.
    EXPECT_DOUBLE_EQ(draggedValue(0.4, 10, 0), 0.4) << "a bar not laid out yet changes nothing";
}

TEST(ContextPanelRulesTest, RevealEasesOutWhileOpeningAndInWhileClosing) {
    EXPECT_DOUBLE_EQ(revealedFraction(0, true), 0);
    EXPECT_DOUBLE_EQ(revealedFraction(1, true), 1);
    EXPECT_DOUBLE_EQ(revealedFraction(1, false), 1);
    // At half time an opening panel is already past half, a closing one still below it.
    EXPECT_GT(revealedFraction(0.5, true), 0.5);
    EXPECT_LT(revealedFraction(0.5, false), 0.5);
    EXPECT_LT(revealedFraction(0.4, true), revealedFraction(0.6, true));
}

TEST(ContextPanelRulesTest, PresetMatchesWhenTheIdsAreTheSameSetOfTheSameLength) {
    // Length and set are compared, not how often an id occurs: a,a,b matches a,b,b, but a,a does
    // not match a, as the lengths are 2 and 1.
    const struct {
        QList<QString> preset;
        QList<QString> included;
        bool same;
    } cases[] = {{{"a", "b"}, {"b", "a"}, true},
                 {{}, {}, true},
                 {{"a", "b"}, {"a"}, false},
                 {{"a"}, {"a", "b"}, false},
                 {{"a", "b"}, {"a", "c"}, false},
                 {{"a", "a", "b"}, {"a", "b", "b"}, true},
                 {{"a", "a"}, {"a"}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(sameSourceIds(c.preset, c.included), c.same) << c.preset.join(",").toStdString() << " / "
                                                                << c.included.join(",").toStdString();
    }
}
