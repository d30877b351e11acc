// The assembly the UI runs twice per message: mutes, solos, locked relevance,
// tiers under a budget and the overflow report.

#include <gtest/gtest.h>

#include "api/api.hpp"
#include "assembly_fixture.hpp"

namespace quillfen::testing {
namespace {

using std::nullopt;
using std::string;

class LockAwareAssembly : public AssemblyTest {
protected:
    static std::vector<std::optional<string>> labels(const ContextAssemblyResult& result) {
        std::vector<std::optional<string>> found;
        for (const auto& entry : result.weightedEntries) found.push_back(entry.label);
        return found;
    }
};

// Ranking uses the weight after locking: Alpha 0.9, Beta 0.8 (raised from 0.2), Foxtrot 0.75,
// Delta 0.6, the unlabelled source 0.05. Echo is muted before that, so its 0.99 never reaches the
// ranking and the header counts 5 of the 6 sources. The request for 300 tokens leaves a budget of
// 100, of which Alpha takes 16 and Delta 21, 37 in all.
TEST_F(LockAwareAssembly, OneBudgetedCallPrintsEveryDecisionInRankedOrder) {
    // Six sources are registered below, one more than the router from SetUp holds.
    runtime::block_on(api::init_context_router(10));
    const string alpha(40, 'a');
    add("a", "Alpha", alpha, 0.9f);
    add("b", "Beta", string(4000, 'b'), 0.2f);
    add("c", nullopt, "c", 0.05f);
    // Delta has all four tiers. At about four bytes a token, its 1000-byte full text and 400-byte
    // detailed summary exceed the 84 tokens Alpha leaves, so the 60-byte brief summary is taken.
    write_source("d", string(1000, 'd'), string(400, 'D'), string(60, 'B'), "h");
    register_source("d", "Delta");
    vectors_[string(1000, 'd')] = {0.6f};
    add("e", "Echo", "e", 0.99f);
    add("f", "Foxtrot", string(2000, 'f'), 0.75f);
    use_engine();

    // Alpha's lock of 0.3 lies below its similarity, so it prints no "locked at" line and changes
    // no weight, yet Alpha still carries the lock mark when selected.
    const auto call = with_locks("q", 300,
                                 {{"a", 0.3f, false, false}, {"b", 0.8f, false, false}, {"e", nullopt, true, false}});

    EXPECT_EQ(call.out,
              "  🔇 'Echo': muted\n"
              "  🔒 'Beta': locked at 80% (actual: 20%)\n"
              "🧠 [CORE] Lock-aware assembly: 5 sources, 100 token budget\n"
              "  ✅ 'Alpha': full tier (weight: 0.900, ~16 tokens) 🔒\n"
              "  ⚠️  'Beta': OVERFLOW - locked but couldn't fit in budget\n"
              "  ❌ 'Foxtrot': skipped (no tier fits in budget)\n"
              "  ✅ 'Delta': brief tier (weight: 0.600, ~21 tokens)\n"
              "  🚫 'unlabeled': skipped (weight 0.050 below threshold)\n"
              "🎯 [CORE] Selected 2 entries (~37 tokens), 1 overflowed\n");
    EXPECT_EQ(call.err, "");
    // The overflow list carries source ids, here b, where the console shows the label Beta.
    const ContextAssemblyResult expected{
        "### Alpha\n" + alpha + "\n\n---\n\n### Delta\n" + string(60, 'B'),
        {{alpha, "Alpha", 0.9f, ContextTierFFI::full}, {string(60, 'B'), "Delta", 0.6f, ContextTierFFI::brief}},
        true,
        {"b"}};
    EXPECT_EQ(call.result, expected);
}

// Equal similarities keep the ranking from reordering anything, so the labels come out in
// registration order and a difference can only come from the mixer. Without a budget, the mixer
// lines are the only output.
TEST_F(LockAwareAssembly, MutesAndSolos) {
    add("a", "A", "text a", 0.5f);
    add("b", "B", "text b", 0.5f);
    add("c", "C", "text c", 0.5f);
    use_engine();
    struct Case {
        const char* name;
        std::vector<SourceLock> locks;
        std::vector<std::optional<string>> labels;
        string out;
    };
    // The lock fields are source id, locked relevance, muted, soloed. One solo puts the whole call
    // in solo mode, where mutes are not consulted: with a muted and c soloed, a is reported as not
    // solo'd. A later lock for the same id replaces the earlier one entirely, so a neutral one
    // also cancels a solo.
    const Case cases[] = {
        {"no locks", {}, {"A", "B", "C"}, ""},
        {"a muted", {{"a", nullopt, true, false}}, {"B", "C"}, "  🔇 'A': muted\n"},
        {"b soloed",
         {{"b", nullopt, false, true}},
         {"B"},
         "  🔇 'A': skipped (not solo'd)\n  🔇 'C': skipped (not solo'd)\n"},
        {"a muted does not matter in solo mode",
         {{"a", nullopt, true, false}, {"c", nullopt, false, true}},
         {"C"},
         "  🔇 'A': skipped (not solo'd)\n  🔇 'B': skipped (not solo'd)\n"},
        {"soloed and muted is taken",
         {{"b", nullopt, true, true}},
         {"B"},
         "  🔇 'A': skipped (not solo'd)\n  🔇 'C': skipped (not solo'd)\n"},
        {"the later of two locks decides (unmuted)",
         {{"a", nullopt, true, false}, {"a", nullopt, false, false}},
         {"A", "B", "C"},
         ""},
        {"the later of two locks decides (muted)",
         {{"a", nullopt, false, false}, {"a", nullopt, true, false}},
         {"B", "C"},
         "  🔇 'A': muted\n"},
        {"a replaced solo no longer counts",
         {{"a", nullopt, false, true}, {"a", nullopt, false, false}},
         {"A", "B", "C"},
         ""},
    };
    for (const auto& c : cases) {
        const auto call = with_locks("q", nullopt, c.locks);
        EXPECT_EQ(labels(call.result), c.labels) << c.name;
        EXPECT_EQ(call.out, c.out) << c.name;
        EXPECT_TRUE(call.result.hasContext) << c.name;
    }
}

// Even with a budget no budget header is printed, because the call ends before tier selection. A
// solo on an id that is not registered still turns solo mode on and shuts out both sources.
TEST_F(LockAwareAssembly, NothingLeftAfterTheMixerIsTheEmptyResult) {
    add("a", "A", "text a", 0.5f);
    add("b", "B", "text b", 0.5f);
    use_engine();
    const auto all_muted = with_locks("q", 1000, {{"a", nullopt, true, false}, {"b", nullopt, true, false}});
    EXPECT_EQ(all_muted.result, ContextAssemblyResult{});
    EXPECT_EQ(all_muted.out, "  🔇 'A': muted\n  🔇 'B': muted\n");

    const auto solo_elsewhere = with_locks("q", nullopt, {{"not-registered", nullopt, false, true}});
    EXPECT_EQ(solo_elsewhere.result, ContextAssemblyResult{});
    EXPECT_EQ(solo_elsewhere.out, "  🔇 'A': skipped (not solo'd)\n  🔇 'B': skipped (not solo'd)\n");

    ASSERT_TRUE(printed([] { return runtime::block_on(api::clear_context()); }).result.ok());
    EXPECT_EQ(with_locks("q", 1000).result, ContextAssemblyResult{});
}

// The effective weight is the larger of similarity and lock: Low goes from 0.2 to 0.8 and moves
// from last to first, while High stays at 0.6 against its lock of 0.3. Only the lock that raises a
// weight prints a line.
TEST_F(LockAwareAssembly, LockedRelevanceRaisesButNeverLowersAWeight) {
    add("low", "Low", "low text", 0.2f);
    add("high", "High", "high text", 0.6f);
    add("free", "Free", "free text", 0.4f);
    use_engine();
    const auto call = with_locks("q", nullopt, {{"low", 0.8f, false, false}, {"high", 0.3f, false, false}});
    EXPECT_EQ(call.out, "  🔒 'Low': locked at 80% (actual: 20%)\n");
    const ContextAssemblyResult expected{
        "### Low\nlow text\n\n---\n\n### High\nhigh text\n\n---\n\n### Free\nfree text",
        {{"low text", "Low", 0.8f, ContextTierFFI::full},
         {"high text", "High", 0.6f, ContextTierFFI::full},
         {"free text", "Free", 0.4f, ContextTierFFI::full}},
        true,
        {}};
    EXPECT_EQ(call.result, expected);
}

// A source counts as locked even where the lock changes nothing: LockedBig has 0.9 against a lock
// of 0.5 and is still reported as overflowed, while FreeBig, equal in size and weight, is merely
// skipped. Faint is raised from 0 to 0.05, still below the threshold, so its lock does not put it
// in the list.
TEST_F(LockAwareAssembly, OnlyLockedSourcesThatPassTheThresholdOverflow) {
    add("locked-big", "LockedBig", string(4000, 'x'), 0.9f);
    add("free-big", "FreeBig", string(4000, 'y'), 0.9f);
    add("locked-faint", "Faint", "faint", 0.0f);
    use_engine();
    const auto call = with_locks("q", 300, {{"locked-big", 0.5f, false, false}, {"locked-faint", 0.05f, false, false}});
    EXPECT_EQ(call.out,
              "  🔒 'Faint': locked at 5% (actual: 0%)\n"
              "🧠 [CORE] Lock-aware assembly: 3 sources, 100 token budget\n"
              "  ⚠️  'LockedBig': OVERFLOW - locked but couldn't fit in budget\n"
              "  ❌ 'FreeBig': skipped (no tier fits in budget)\n"
              "  🚫 'Faint': skipped (weight 0.050 below threshold)\n"
              "⚠️  [CORE] No entries fit within token budget\n");
    // hasContext stays true although nothing was selected, since sources took part and none fit.
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(call.result, (ContextAssemblyResult{"", {}, true, {"locked-big"}}));
}

// Neither source has a summary. Mid can still enter through its 60-byte full text, about 20
// tokens, while Top has nothing smaller than about 1000 tokens to try. Skipping Top does not end
// the run, so Mid, ranked after it, gets its place.
TEST_F(LockAwareAssembly, TheFullTextTryHelpsOnlyBelowBandOne) {
    add("mid", "Mid", string(60, 'm'), 0.4f);
    add("top", "Top", string(4000, 't'), 0.8f);
    use_engine();
    const auto call = with_locks("q", 300);
    EXPECT_EQ(call.out,
              "🧠 [CORE] Lock-aware assembly: 2 sources, 100 token budget\n"
              "  ❌ 'Top': skipped (no tier fits in budget)\n"
              "  ✅ 'Mid': full tier (weight: 0.400, ~20 tokens)\n"
              "🎯 [CORE] Selected 1 entries (~20 tokens), 0 overflowed\n");
}

// Registrations are not merged by id: both entries read the same document and share its vector,
// but each keeps its own label, with or without a budget.
TEST_F(LockAwareAssembly, ASourceRegisteredTwiceIsAssembledTwice) {
    add("a", "A", "text a", 0.5f);
    register_source("a", "A again");
    use_engine();
    EXPECT_EQ(labels(with_locks("q", nullopt).result), (std::vector<std::optional<string>>{"A", "A again"}));
    EXPECT_EQ(labels(with_locks("q", 1000).result), (std::vector<std::optional<string>>{"A", "A again"}));
}

// The files are changed after registration, so the errors show that documents are read at assembly
// time. An unreadable or unparsable file removes its source; valid JSON that is not an object, or
// whose content is not a string, still yields an entry.
TEST_F(LockAwareAssembly, MissingAndMalformedDocumentsDropOutWithALineOnStandardError) {
    add("gone", "Gone", "gone", 0.9f);
    add("broken", "Broken", "broken", 0.9f);
    add("number", "Number", "", 0.3f);
    add("array", "Array", "", 0.3f);
    add("typed", "Typed", "", 0.3f);
    use_engine();
    std::filesystem::remove(dir_ / "gone");
    write_document("broken", "{\"content\": ");
    write_document("number", "42");
    write_document("array", "[1, 2]");
    write_document("typed", R"({"content": 5, "summaryBrief": ""})");

    const auto call = with_locks("q", nullopt, {{"gone", 0.9f, false, false}});
    EXPECT_EQ(call.err, "⚠️  [CORE] Failed to load source gone: Failed to read context source: " +
                            (dir_ / "gone").string() +
                            "\n"
                            "⚠️  [CORE] Failed to load source broken: Failed to parse context source JSON\n");
    EXPECT_EQ(labels(call.result), (std::vector<std::optional<string>>{"Number", "Array", "Typed"}));
    for (const auto& entry : call.result.weightedEntries) EXPECT_EQ(entry.content, "");
    EXPECT_TRUE(call.result.overflowedSources.empty());

    // The empty brief summary of "typed" is a candidate of its own.
    const auto budgeted = with_locks("q", 210, {{"number", nullopt, true, false}, {"array", nullopt, true, false}});
    EXPECT_EQ(budgeted.result.weightedEntries,
              (std::vector<WeightedContextEntryFFI>{{"", "Typed", 0.3f, ContextTierFFI::brief}}));
}

// Without mutes, solos or locked relevances the lock-aware assembly is the plain
// one: the tiered assembly with a budget, the similarity assembly without one
// (every source here embeds). Only the console lines and, when nothing fits,
// hasContext may differ.
TEST_F(LockAwareAssembly, WithoutMixerSettingsItSelectsWhatThePlainAssemblySelects) {
    write_source("doc", string(4000, 'f'), string(400, 'd'), string(100, 'b'), string(30, 'h'));
    register_source("doc", "Doc");
    // Unlike add, write_source records no vector, so the similarity is set by hand under the full
    // content, the text the engine is asked to embed.
    vectors_[string(4000, 'f')] = {0.55f};
    write_source("brief-only", string(900, 'g'), nullopt, string(50, 'r'));
    register_source("brief-only", nullopt);
    vectors_[string(900, 'g')] = {0.35f};
    add("top", "Top", string(300, 't'), 0.9f);
    // Top and Tie share a weight, so both assemblies must also order equal weights alike.
    add("tie", "Tie", string(20, 'u'), 0.9f);
    add("faint", "Faint", "faint", 0.05f);
    write_source("headline", string(2000, 'k'), string(600, 'e'), nullopt, string(12, 'l'));
    register_source("headline", "Headline");
    vectors_[string(2000, 'k')] = {0.2f};
    use_engine();

    const SourceLock neutral{"doc", nullopt, false, false};
    struct Case {
        const char* name;
        std::optional<int32_t> max_tokens;
        std::vector<SourceLock> locks;
    };
    const Case cases[] = {
        {"no budget", nullopt, {}},
        {"no budget, a lock that changes nothing", nullopt, {neutral}},
        {"room for everything in full", 100000, {}},
        {"room for some full texts and summaries", 400, {}},
        {"room for summaries only", 250, {neutral}},
        {"room for nothing", 200, {}},
    };
    for (const auto& c : cases) {
        const auto plain = from_router("q", c.max_tokens).result;
        const auto lock_aware = with_locks("q", c.max_tokens, c.locks).result;
        EXPECT_EQ(lock_aware.formattedContext, plain.formattedContext) << c.name;
        EXPECT_EQ(lock_aware.weightedEntries, plain.weightedEntries) << c.name;
        EXPECT_TRUE(lock_aware.overflowedSources.empty()) << c.name;
        // With entries selected, the two results must agree in full, hasContext included; with
        // none, that flag is left out of the comparison.
        if (!plain.weightedEntries.empty()) {
            EXPECT_EQ(lock_aware, plain) << c.name;
        }
    }
}

// use_engine is not called, so the 0.9 similarities never take effect and unlocked sources weigh
// 0. Without a budget all three are still assembled; with one, A and B fall below the threshold
// and C stays through its lock of 0.5.
TEST_F(LockAwareAssembly, WithoutAnEngineOnlyLockedRelevanceWeighs) {
    add("a", "A", "text a", 0.9f);
    add("b", "B", "text b", 0.9f);
    add("c", "C", "text c", 0.9f);
    const auto unbudgeted = with_locks("q", nullopt);
    EXPECT_EQ(labels(unbudgeted.result), (std::vector<std::optional<string>>{"A", "B", "C"}));
    for (const auto& entry : unbudgeted.result.weightedEntries) EXPECT_EQ(entry.weight, 0.0f);

    const auto budgeted = with_locks("q", 1000, {{"c", 0.5f, false, false}});
    EXPECT_EQ(labels(budgeted.result), (std::vector<std::optional<string>>{"C"}));
    EXPECT_EQ(budgeted.result.formattedContext, "### C\ntext c");
}

}  // namespace
}  // namespace quillfen::testing
