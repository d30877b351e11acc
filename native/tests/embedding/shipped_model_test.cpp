// The model and tokenizer the application ships, through the real engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "embedding/onnx_embedding_engine.hpp"
#include "shipped_model.hpp"

namespace quillfen::embedding {
namespace {

// The largest difference between two vectors of one length, component by component.
float max_difference(const std::vector<float>& a, const std::vector<float>& b) {
    // The loop runs over the length of a, so b must be at least as long; callers check the sizes
    // first. Two empty vectors differ by 0.
    float largest = 0.0f;
    for (size_t k = 0; k < a.size(); ++k) largest = std::max(largest, std::abs(a[k] - b[k]));
    return largest;
}

// The embeddings have length 1, so this sum is already their cosine similarity and needs no
// division.
float dot(const std::vector<float>& a, const std::vector<float>& b) {
    float sum = 0.0f;
    for (size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
    return sum;
}

// One engine is loaded for the whole suite and shared by its tests, so the tests must not depend
// on what an earlier one embedded.
class ShippedModel : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto loaded = OnnxEmbeddingEngine::load(test::shipped_tokenizer_path(), test::shipped_model_path());
        ASSERT_TRUE(loaded.ok()) << loaded.error().to_text();
        // Ownership moves from the smart pointer to the raw static, and TearDownTestSuite deletes
        // it.
        engine_ = std::move(*loaded).release();
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }

    // A function that returns a value cannot use ASSERT, so a failure is recorded and 384 zeros
    // are returned. Callers can then go on indexing without running out of range.
    static std::vector<float> embed(const std::string& text) {
        auto vector = engine_->embed(text);
        EXPECT_TRUE(vector.ok()) << text << ": " << vector.error().to_text();
        return vector.ok() ? *vector : std::vector<float>(384, 0.0f);
    }

    static inline OnnxEmbeddingEngine* engine_ = nullptr;
};

TEST_F(ShippedModel, EmbeddingsAreUnitVectorsOf384ValuesAndRepeatable) {
    for (const std::string text : {"", "hello", "The quick brown fox jumps over the lazy dog. Ünïcödé façade 日本語!"}) {
        const auto first = embed(text);
        ASSERT_EQ(first.size(), 384u) << text;
        double norm = 0;
        // Summed in double, so that rounding over 384 terms stays far below the tolerance of 1e-5.
        for (float v : first) norm += double(v) * v;
        EXPECT_NEAR(norm, 1.0, 1e-5) << text;
        // Exact equality is intended: the same engine must give the same bits for the same text.
        EXPECT_EQ(embed(text), first) << text;
    }
}

TEST_F(ShippedModel, LongTextsAreTruncatedNotRefused) {
    std::string text;
    // 2000 words are far more than the shipped truncation lets through, so getting a vector at all
    // shows that the text was cut.
    for (int k = 0; k < 2000; ++k) text += "word ";
    EXPECT_EQ(embed(text).size(), 384u);
}

TEST_F(ShippedModel, PaddingPositionsDoNotCount) {
    // The same definition padding every encoding to 32 tokens.
    std::ifstream in(test::shipped_tokenizer_path());
    auto definition = nlohmann::json::parse(in);
    // Only the padding differs from the shipped definition, so a difference between the two
    // engines can come only from the padded positions.
    definition["padding"] = {{"strategy", {{"Fixed", 32}}}, {"direction", "Right"}, {"pad_to_multiple_of", nullptr},
                             {"pad_id", 0}, {"pad_type_id", 0}, {"pad_token", "[PAD]"}};
    const auto path = std::filesystem::temp_directory_path() / ("padded_tokenizer_" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << definition.dump();
    auto padded = OnnxEmbeddingEngine::load(path.string(), test::shipped_model_path());
    std::filesystem::remove(path);
    ASSERT_TRUE(padded.ok()) << padded.error().to_text();

    // The empty text is the hardest case: apart from [CLS] and [SEP], 30 of its 32 positions are
    // padding.
    for (const std::string text : {"", "a short sentence about cats"}) {
        auto with_padding = (*padded)->embed(text);
        ASSERT_TRUE(with_padding.ok()) << with_padding.error().to_text();
        // Equal up to rounding: the matrix kernels may sum a longer sequence in another order, and do on
        // some processors; a padded position that counted would move components by far more.
        const auto without_padding = embed(text);
        ASSERT_EQ(with_padding->size(), without_padding.size()) << text;
        EXPECT_LT(max_difference(*with_padding, without_padding), 1e-6f) << text;
    }
}

TEST_F(ShippedModel, RelatedTextsScoreAboveUnrelatedOnes) {
    struct Case {
        const char* text;
        const char* related;
        const char* unrelated;
    };
    const Case cases[] = {
        {"The dog barked at the mailman", "A puppy was barking loudly", "Stock markets fell sharply today"},
        {"the children played football", "kids playing soccer", "new tax law changes"},
        {"running in the park", "he runs every morning", "a lecture on quantum physics"},
        {"I bought a new car", "she drives an automobile", "the recipe needs two eggs"},
        {"How do I bake bread?", "baking a loaf of bread at home", "the spacecraft orbited the planet"},
        {"The patient saw a doctor at the hospital", "a physician treated the sick man", "the guitar solo was loud"},
    };
    for (const auto& c : cases) {
        const auto text = embed(c.text);
        const float related = dot(text, embed(c.related));
        const float unrelated = dot(text, embed(c.unrelated));
        // The scores are compared with each other, not with a fixed threshold. The margin asks for
        // a clear gap: with an unrelated score of 0.3, the related one must exceed 0.4.
        EXPECT_GT(related, unrelated + 0.1f) << c.text << ": related " << related << ", unrelated " << unrelated;
    }
}

}  // namespace
}  // namespace quillfen::embedding
