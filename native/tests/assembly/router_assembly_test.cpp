// The assemblies without locks: recency, similarity (with its trace) and the
// tiered assembly under a budget, as assemble_context_from_router runs them.

#include <gtest/gtest.h>

#include "api/api.hpp"
#include "assembly_fixture.hpp"

namespace quillfen::testing {
namespace {

using std::nullopt;
using std::string;

class RouterAssembly : public AssemblyTest {
protected:
    // Lists the weights in result order, so one comparison checks ranking, entry count and values
    // together. Vectors of floats compare exactly, so an expected weight must round to the same
    // single-precision value.
    static std::vector<float> weights(const ContextAssemblyResult& result) {
        std::vector<float> found;
        for (const auto& entry : result.weightedEntries) found.push_back(entry.weight);
        return found;
    }
};

// A recency weight is the one-based registration position divided by the number of registered
// sources: three sources give 1/3, 2/3 and 1, and a lone source gets 1. The newest source weighs
// most, yet the output stays in registration order instead of being ranked.
TEST_F(RouterAssembly, RecencyWeighsByRegistrationPositionAndKeepsTheOrder) {
    add("one", "One", "first", nullopt);
    EXPECT_EQ(weights(from_router(nullopt, nullopt).result), std::vector<float>{1.0f});

    add("two", "Two", "second", nullopt);
    add("three", nullopt, "third", nullopt);
    const auto call = from_router(nullopt, nullopt);
    EXPECT_EQ(weights(call.result), (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    EXPECT_EQ(call.result.formattedContext, "### One\nfirst\n\n---\n\n### Two\nsecond\n\n---\n\nthird");
    EXPECT_TRUE(call.result.hasContext);
    EXPECT_EQ(call.out, "🔍 [CORE] assemble_context: hot_state has 3 entries\n");

    add("four", "Four", "fourth", nullopt);
    // Only the document goes; the registration stays and still counts. The remaining sources keep
    // positions 1, 3 and 4 of 4, giving 0.25, 0.75 and 1, where renumbering the survivors would
    // give 1/3, 2/3 and 1. One unreadable source is reported on the error stream and does not fail
    // the assembly.
    std::filesystem::remove(dir_ / "two");
    const auto with_gap = from_router(nullopt, nullopt);
    EXPECT_EQ(weights(with_gap.result), (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_NE(with_gap.err.find("Failed to load source two: Failed to read context source: "), string::npos);
}

TEST_F(RouterAssembly, EmptyRegistryAnswersNothing) {
    const auto recency = from_router(nullopt, nullopt);
    EXPECT_EQ(recency.result, ContextAssemblyResult{});
    EXPECT_EQ(recency.out,
              "🔍 [CORE] assemble_context: hot_state has 0 entries\n"
              "🔍 [CORE] assemble_context: hot_state empty, returning None\n");
    const auto similarity = from_router("q", nullopt);
    EXPECT_EQ(similarity.result, ContextAssemblyResult{});
    EXPECT_EQ(similarity.out,
              "🔍 [CORE] assemble_context_with_similarity: hot_state has 0 entries\n"
              "🔍 [CORE] assemble_context_with_similarity: hot_state empty, returning None\n");
    // With a token budget the tiered path runs, and it leaves an empty registry without printing a
    // line, unlike the two paths above.
    const auto tiered = from_router("q", 1000);
    EXPECT_EQ(tiered.result, ContextAssemblyResult{});
    EXPECT_EQ(tiered.out, "");
}

TEST_F(RouterAssembly, SimilarityTracesEachStepAndRanksStably) {
    add("a", "A", "alpha", 0.25f);
    add("b", nullopt, "beta", -0.5f);
    add("c", "C", "gamma", nullopt);  // the engine cannot embed it
    add("d", "D", "delta", 0.25f);
    use_engine();
    const auto call = from_router("q", nullopt);
    // Entry numbers are registration positions, so the failed entry 2 leaves a gap and the next
    // one is still entry 3. The trace prints the raw similarity of -0.5, before it is clamped to a
    // weight, and the closing total counts only the three embedded entries.
    EXPECT_EQ(call.out,
              "🔍 [CORE] assemble_context_with_similarity: hot_state has 4 entries\n"
              "🔍 [CORE] Embedding engine exists, proceeding with embeddings\n"
              "🔍 [CORE] Embedding query: 1 chars\n"
              "🔍 [CORE] Query embedding successful: 1 dimensions\n"
              "🔍 [CORE] Processing 4 loaded entries\n"
              "🔍 [CORE] Embedding entry 0: 'A' (5 chars)\n"
              "🔍 [CORE] Entry 0 embedded successfully\n"
              "🔍 [CORE] Entry 0 similarity: 0.2500\n"
              "🔍 [CORE] Embedding entry 1: 'unlabeled' (4 chars)\n"
              "🔍 [CORE] Entry 1 embedded successfully\n"
              "🔍 [CORE] Entry 1 similarity: -0.5000\n"
              "🔍 [CORE] Embedding entry 2: 'C' (5 chars)\n"
              "⚠️  Failed to embed context entry 2: Tokenization failed\n"
              "🔍 [CORE] Embedding entry 3: 'D' (5 chars)\n"
              "🔍 [CORE] Entry 3 embedded successfully\n"
              "🔍 [CORE] Entry 3 similarity: 0.2500\n"
              "🔍 [CORE] Total entries with weights: 3\n");
    // A and D tie at 0.25 and keep their registration order. The negative similarity of beta
    // becomes weight 0, which still leaves it in the result, since this path has no threshold and
    // no budget; C is dropped because it has no embedding. Every entry carries its full text.
    const ContextAssemblyResult expected{"### A\nalpha\n\n---\n\n### D\ndelta\n\n---\n\nbeta",
                                         {{"alpha", "A", 0.25f, ContextTierFFI::full},
                                          {"delta", "D", 0.25f, ContextTierFFI::full},
                                          {"beta", nullopt, 0.0f, ContextTierFFI::full}},
                                         true,
                                         {}};
    EXPECT_EQ(call.result, expected);
}

TEST_F(RouterAssembly, SimilarityFallsBackToRecencyWhenTheQueryCannotBeEmbedded) {
    add("a", "A", "alpha", 0.9f);
    add("b", "B", "beta", 0.1f);
    use_engine();
    // A query that cannot be embedded hands over to the recency assembly, which starts afresh and
    // prints its own opening line. The weights are therefore 1/2 and 2/2 by position, not the 0.9
    // and 0.1 given to the sources.
    const auto call = from_router("unknown query", nullopt);
    EXPECT_EQ(call.out,
              "🔍 [CORE] assemble_context_with_similarity: hot_state has 2 entries\n"
              "🔍 [CORE] Embedding engine exists, proceeding with embeddings\n"
              "🔍 [CORE] Embedding query: 13 chars\n"
              "❌ Failed to embed query: Tokenization failed, falling back to recency\n"
              "⚠️  Embedding calculation failed, falling back to recency weights\n"
              "🔍 [CORE] assemble_context: hot_state has 2 entries\n");
    EXPECT_EQ(weights(call.result), (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(RouterAssembly, SimilarityWithoutEngineOrEmbeddableSourcesAnswersNothing) {
    add("a", "A", "alpha", nullopt);
    // A missing engine ends in an empty result, not in the recency fallback that a failed query
    // embedding takes. The same empty result comes back below when the query embeds but none of
    // the sources does.
    const auto no_engine = from_router("q", nullopt);
    EXPECT_EQ(no_engine.result, ContextAssemblyResult{});
    EXPECT_NE(no_engine.out.find("🔍 [CORE] Embedding engine is None, returning None\n"), string::npos);

    use_engine();
    const auto none_embedded = from_router("q", nullopt);
    EXPECT_EQ(none_embedded.result, ContextAssemblyResult{});
    EXPECT_TRUE(none_embedded.out.ends_with("🔍 [CORE] Total entries with weights: 0\n"));
}

TEST_F(RouterAssembly, TieredWorkedExample) {
    write_source("doc", string(4000, 'f'), string(400, 'd'), string(100, 'b'));
    register_source("doc", "Doc");
    // The weight comes from the embedding of the full text, even though the brief summary is what
    // ends up in the result.
    vectors_[string(4000, 'f')] = {0.55f};
    use_engine();
    // The request of 300 less the reserve of 200 leaves 100 tokens. Weight 0.55 allows detailed at
    // most, estimated at (3 + 20 + 400) / 4 = 105, which is too large; brief needs (3 + 20 + 100)
    // / 4 = 30 and is taken.
    const auto call = from_router("q", 300);
    EXPECT_EQ(call.out,
              "🧠 [CORE] Tiered assembly: 1 sources, 100 token budget\n"
              "  ✅ 'Doc': brief tier (weight: 0.550, max: detailed, ~30 tokens)\n"
              "🎯 [CORE] Selected 1 entries (~30 tokens used)\n");
    const ContextAssemblyResult expected{
        "### Doc\n" + string(100, 'b'), {{string(100, 'b'), "Doc", 0.55f, ContextTierFFI::brief}}, true, {}};
    EXPECT_EQ(call.result, expected);
}

TEST_F(RouterAssembly, TieredFullTextTryAndSkips) {
    add("mid", "Mid", string(60, 'm'), 0.4f);
    add("top", "Top", string(4000, 't'), 0.75f);
    add("faint", "Faint", "faint", 0.01f);
    use_engine();
    // Sources are visited by falling weight, so Top comes before Mid although it was registered
    // later. Top needs (23 + 4000) / 4 = 1005 tokens and is skipped, but the walk goes on: Mid has
    // no summaries, and its full text at (23 + 60) / 4 = 20 fits.
    const auto call = from_router("q", 300);
    EXPECT_EQ(call.out,
              "🧠 [CORE] Tiered assembly: 3 sources, 100 token budget\n"
              "  ❌ 'Top': skipped (no tier fits in budget)\n"
              "  ⚠️  'Mid': no summary available, using full (weight: 0.400)\n"
              "  ✅ 'Mid': full tier (weight: 0.400, max: brief, ~20 tokens)\n"
              "  🚫 'Faint': skipped (weight 0.010 below threshold)\n"
              "🎯 [CORE] Selected 1 entries (~20 tokens used)\n");
    // Being skipped for lack of budget does not list Top among the overflowed sources here.
    EXPECT_TRUE(call.result.overflowedSources.empty());
}

TEST_F(RouterAssembly, TieredWithoutQueryComparesWithTheEmptyText) {
    add("a", "A", "alpha", 0.9f);
    // An absent query is embedded as the empty string, so the engine needs a vector for that text;
    // without one there would be no weight of 0.9 to find.
    vectors_[""] = {1.0f};
    use_engine();
    EXPECT_EQ(weights(from_router(nullopt, 1000).result), std::vector<float>{0.9f});
}

TEST_F(RouterAssembly, TieredWithoutEngineSkipsEverything) {
    add("a", "A", "alpha", nullopt);
    add("b", nullopt, "beta", nullopt);
    // Without an engine this path does not return early as the similarity path does. Each source
    // gets weight 0, falls below the 0.1 threshold and is reported as skipped, in registration
    // order because the weights are equal.
    const auto call = from_router("q", 1000);
    EXPECT_EQ(call.out,
              "🧠 [CORE] Tiered assembly: 2 sources, 800 token budget\n"
              "  🚫 'A': skipped (weight 0.000 below threshold)\n"
              "  🚫 'unlabeled': skipped (weight 0.000 below threshold)\n"
              "⚠️  [CORE] No entries fit within token budget\n");
    EXPECT_EQ(call.result, ContextAssemblyResult{});
}

}  // namespace
}  // namespace quillfen::testing
