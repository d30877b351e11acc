/*
 * Pins down the text form, equality and hash of the bridge's plain record types, using values
 * built by hand and no native library. The first test compares whole strings, so a renamed,
 * reordered or dropped field fails it. The second builds equal and slightly different records and
 * checks that comparison tells them apart and that equal records hash alike.
 */
#include <gtest/gtest.h>

#include "bridge/records.hpp"

namespace {

TEST(BridgeRecordsTest, TextFormsNameEveryFieldWithAbsentValuesAsNull) {
    // Three relevances show the number format: an absent one is the word null, 1.0 keeps its ".0",
    // and 1e-7 is written out as 0.0000001 and not with an exponent.
    EXPECT_EQ((SourceLock{"a", std::nullopt, true, false}).toString(),
              "SourceLock(sourceId: a, lockedRelevance: null, isMuted: true, isSoloed: false)");
    EXPECT_EQ((SourceLock{"b", 1.0, false, true}).toString(),
              "SourceLock(sourceId: b, lockedRelevance: 1.0, isMuted: false, isSoloed: true)");
    EXPECT_EQ((SourceLock{"c", 1e-7, false, false}).toString(),
              "SourceLock(sourceId: c, lockedRelevance: 0.0000001, isMuted: false, isSoloed: false)");
    EXPECT_EQ(toString(ContextTierFFI::brief), "ContextTierFFI.brief");

    // One label is present and one absent, so the nested entries show both forms, and the
    // two-element lists show the separator inside the brackets.
    const ContextAssemblyResult result("block",
                                       {{"one", QString("Notes"), 0.5, ContextTierFFI::full},
                                        {"two", std::nullopt, 0.25, ContextTierFFI::headline}},
                                       true, {"s1", "s2"});
    EXPECT_EQ(result.toString(),
              "ContextAssemblyResult(formattedContext: block, weightedEntries: ["
              "WeightedContextEntryFFI(content: one, label: Notes, weight: 0.5, tier: ContextTierFFI.full), "
              "WeightedContextEntryFFI(content: two, label: null, weight: 0.25, tier: ContextTierFFI.headline)], "
              "hasContext: true, overflowedSources: [s1, s2])");
    // Empty text leaves nothing between the colon and the comma, unlike an absent value, which
    // prints null.
    EXPECT_EQ(ContextAssemblyResult().toString(),
              "ContextAssemblyResult(formattedContext: , weightedEntries: [], hasContext: false, "
              "overflowedSources: [])");
}

TEST(BridgeRecordsTest, EqualityAndHashFollowEveryFieldAndListOrder) {
    const WeightedContextEntryFFI one{"one", QString("A"), 0.5, ContextTierFFI::full};
    const WeightedContextEntryFFI two{"two", std::nullopt, 0.5, ContextTierFFI::full};
    const ContextAssemblyResult forward("b", {one, two}, true, {"x"});
    const ContextAssemblyResult same("b", {one, two}, true, {"x"});
    const ContextAssemblyResult reversed("b", {two, one}, true, {"x"});
    EXPECT_EQ(forward, same);
    EXPECT_EQ(qHash(forward), qHash(same));
    EXPECT_NE(forward, reversed);
    // Unequal values may share a hash in general; this pair holds the same two entries in another
    // order, so a hash that merely summed its elements would fail here.
    EXPECT_NE(qHash(forward), qHash(reversed));

    // Each lock differs from the first in a single field, apart from those that differ only in
    // relevance. An absent relevance and 0.0 must count as different values.
    const std::vector<SourceLock> distinct = {
        {"a", std::nullopt, false, false}, {"a", 0.0, false, false}, {"a", 0.5, false, false},
        {"a", std::nullopt, true, false},  {"a", std::nullopt, false, true}, {"b", std::nullopt, false, false}};
    for (size_t i = 0; i < distinct.size(); ++i) {
        for (size_t j = 0; j < distinct.size(); ++j) {
            // All 36 ordered pairs are compared, so equality is checked against itself, in both
            // directions and for false matches.
            EXPECT_EQ(distinct[i] == distinct[j], i == j) << distinct[i].toString().toStdString() << " vs "
                                                          << distinct[j].toString().toStdString();
        }
    }
    EXPECT_EQ(qHash(distinct[2]), qHash(SourceLock{"a", 0.5, false, false}));
}

}  // namespace
