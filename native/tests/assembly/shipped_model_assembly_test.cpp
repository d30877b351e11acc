// The lock-aware assembly end to end with the embedding model the application
// ships: a source whose text is the query itself ranks first in full.

#include <gtest/gtest.h>

#include "api/api.hpp"
#include "assembly_fixture.hpp"
#include "shipped_model.hpp"

namespace quillfen::testing {
namespace {

TEST_F(AssemblyTest, ShippedModelRanksTheSourceThatIsTheQueryFirst) {
    const auto loaded = api::init_embedding_engine(
        {.tokenizer_path = test::shipped_tokenizer_path(), .model_path = test::shipped_model_path()});
    ASSERT_TRUE(loaded.ok()) << loaded.error().to_text();
    const std::string query = "How are build artifacts cached between pipeline stages?";
    write_source("recipes", "Slow-cooked lentil soup with cumin, garlic and lemon; serve with warm bread.");
    write_source("answer", query);
    register_source("recipes", "Recipes");
    register_source("answer", "Answer");

    const auto call = with_locks(query, 1000, {{"recipes", std::nullopt, false, false}});
    ASSERT_TRUE(call.result.hasContext);
    ASSERT_FALSE(call.result.weightedEntries.empty());
    const auto& first = call.result.weightedEntries.front();
    EXPECT_EQ(first.label, "Answer");
    EXPECT_EQ(first.tier, ContextTierFFI::full);
    EXPECT_NEAR(first.weight, 1.0f, 1e-4f);
    EXPECT_EQ(call.result.formattedContext.rfind("### Answer\n" + query, 0), 0u);
    EXPECT_EQ(call.err, "");
}

}  // namespace
}  // namespace quillfen::testing
