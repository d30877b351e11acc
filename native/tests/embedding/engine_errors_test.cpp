// What `embed` answers when the model does not give a usable embedding, and
// the pooling and normalisation steps on their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "embedding/onnx_embedding_engine.hpp"
#include "embedding/pooling.hpp"
#include "onnx_graph_builder.hpp"
#include "shipped_model.hpp"

namespace quillfen::embedding {
namespace {

using test::OnnxGraphBuilder;
constexpr int32_t kFloat = ::onnx::TensorProto::FLOAT;
constexpr int32_t kInt64 = ::onnx::TensorProto::INT64;

// The shipped definition cut down to a vocabulary of seven ids, so that the
// test models' tables stay small: "hello world" encodes as 2 5 6 3.
// Without truncation it hands the model every token of a text.
class SmallVocabulary {
public:
    enum Truncation { Truncated, Untruncated };

    // The process id and the truncation mode are both part of the file name, so parallel test
    // processes and the two variants do not overwrite each other's definition.
    explicit SmallVocabulary(Truncation truncation = Truncated)
        : path_((std::filesystem::temp_directory_path() /
                 ("small_vocabulary_" + std::to_string(getpid()) + "_" + std::to_string(truncation) + ".json"))
                    .string()) {
        std::ifstream in(test::shipped_tokenizer_path());
        auto definition = nlohmann::json::parse(in);
        // Ids have to stay below kVocabulary, because they pick rows in the test models' tables.
        // The special tokens keep their names so that the rest of the shipped definition still
        // finds them.
        definition["model"]["vocab"] = {{"[PAD]", 0}, {"[UNK]", 1}, {"[CLS]", 2}, {"[SEP]", 3},
                                        {"[MASK]", 4}, {"hello", 5},  {"world", 6}};
        if (truncation == Untruncated) definition["truncation"] = nullptr;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a loader opens it.
        std::ofstream(path_) << definition.dump();
    }
    ~SmallVocabulary() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One more than the largest id, 6 for "world". A table with this many rows has a row for each
// token.
constexpr int64_t kVocabulary = 7;

// A model whose hidden states are rows of a rows x hidden table picked by the
// token ids; each test adds the nodes from "hidden" to the graph output.
OnnxGraphBuilder lookup_model(int64_t rows, int64_t hidden, float value) {
    // Inputs have batch size 1 and an open length. Gather replaces each id by its table row, so n
    // ids give hidden states of shape [1, n, hidden]. Every cell holds the same value, so the
    // result depends on shapes and on whether the value is zero, not on the words.
    OnnxGraphBuilder b;
    for (const char* name : {"input_ids", "attention_mask", "token_type_ids"}) b.input(name, kInt64, {1, -1});
    b.floats("table", {rows, hidden}, std::vector<float>(static_cast<size_t>(rows * hidden), value));
    b.node("Gather", {"table", "input_ids"}, {"hidden"});
    return b;
}

// Runs one model through load and embed and folds the outcome into a text: "(load failed) ..." for
// a refused model, the error text of embed, or "(embedded)" on success. The prefix lets a test
// tell at which of the two stages a model was refused.
std::string embed_error(OnnxGraphBuilder& builder, const char* name, const std::string& text = "hello world",
                        SmallVocabulary::Truncation truncation = SmallVocabulary::Truncated) {
    // Both definitions are written on the first call and shared by later ones; their files are
    // removed when the process ends.
    static const SmallVocabulary truncated(SmallVocabulary::Truncated);
    static const SmallVocabulary untruncated(SmallVocabulary::Untruncated);
    const std::string path = builder.save(name);
    auto engine = OnnxEmbeddingEngine::load((truncation == SmallVocabulary::Truncated ? truncated : untruncated).path(),
                                            path);
    // Removed before the result is looked at, so a failed load leaves no file behind. Embedding
    // afterwards therefore works without the model file.
    std::filesystem::remove(path);
    if (!engine.ok()) return "(load failed) " + engine.error().to_text();
    auto vector = (*engine)->embed(text);
    return vector.ok() ? std::string("(embedded)") : vector.error().to_text();
}

// The outputs here are declared without dimensions, so the load has nothing to object to and the
// faults show up only when a text is embedded.
TEST(EmbedErrors, UnusableModelOutputs) {
    {
        auto b = lookup_model(kVocabulary, 384, 0.5f);
        // The graph does have an output, but not under the name last_hidden_state that the engine
        // looks for.
        b.output("hidden", kFloat);
        EXPECT_EQ(embed_error(b, "no_output.onnx"), "No output found from ONNX model");
    }
    {
        auto b = lookup_model(kVocabulary, 384, 0.5f);
        // Squeezing axis 0 drops the batch dimension: the four tokens of "hello world" turn [1, 4,
        // 384] into [4, 384].
        b.ints("first", {1}, {0}).output("last_hidden_state", kFloat);
        b.node("Squeeze", {"hidden", "first"}, {"last_hidden_state"});
        EXPECT_EQ(embed_error(b, "rank_two.onnx"),
                  "Hidden states should be 3D tensor [batch, seq, hidden]\n\nCaused by:\n    hidden states have shape [4, 384]");
    }
    {
        auto b = lookup_model(kVocabulary, 384, 0.5f);
        // Joining the states to themselves along axis 0 gives [2, 4, 384], a batch of two.
        test::set_int_attribute(b.node("Concat", {"hidden", "hidden"}, {"last_hidden_state"}), "axis", 0);
        b.output("last_hidden_state", kFloat);
        EXPECT_EQ(embed_error(b, "batch_two.onnx"), "Only batch size 1 supported");
    }
    {
        auto b = lookup_model(kVocabulary, 8, 0.5f);
        b.node("Identity", {"hidden"}, {"last_hidden_state"});
        b.output("last_hidden_state", kFloat);
        // Pooling [1, 4, 8] leaves 8 values, which cannot fill 384. The first 48 characters end
        // just after the "Caused by:" heading, so the wording of the cause is left open.
        EXPECT_EQ(embed_error(b, "hidden_eight.onnx").substr(0, 48), "Failed to create normalized tensor\n\nCaused by:\n ");
    }
    {
        // A table of zeros pools to a zero vector, which has length 0 and so cannot be scaled to
        // length 1.
        auto b = lookup_model(kVocabulary, 384, 0.0f);
        b.node("Identity", {"hidden"}, {"last_hidden_state"});
        b.output("last_hidden_state", kFloat);
        EXPECT_EQ(embed_error(b, "zeros.onnx"), "Cannot normalize zero vector");
    }
}

TEST(EmbedErrors, TokenIdsBeyondTheEmbeddingTableFailTheInference) {
    // The rows are 0 to 5 while "world" is id 6. The load cannot notice this, because ids are
    // known only once a text is tokenized.
    auto b = lookup_model(kVocabulary - 1, 384, 0.5f);  // no row for "world"
    b.node("Identity", {"hidden"}, {"last_hidden_state"});
    b.output("last_hidden_state", kFloat);
    const std::string error = embed_error(b, "small_table.onnx");
    EXPECT_EQ(error.substr(0, error.find('\n')), "ONNX model inference failed");
    EXPECT_NE(error.find("index 6 is out of range for a dimension of 6"), std::string::npos) << error;
}

TEST(EmbedErrors, DeclaredOutputsThatCannotBeAnEmbeddingFailAtLoad) {
    struct Case {
        const char* label;
        int32_t type;
        std::vector<int64_t> dims;
        const char* declared;
    };
    const Case cases[] = {
        {"hidden size 8", kFloat, {1, -1, 8}, "float32 [1, -1, 8]"},
        {"batch of two", kFloat, {2, -1, 384}, "float32 [2, -1, 384]"},
        {"two dimensions", kFloat, {-1, 384}, "float32 [-1, 384]"},
        {"integers", kInt64, {1, -1, 384}, "int64 [1, -1, 384]"},
    };
    // The graph computes the same float [1, n, 384] states in each case and only the declaration
    // differs, so the refusal rests on the declaration alone, before anything is evaluated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto b = lookup_model(kVocabulary, 384, 0.5f);
        b.node("Identity", {"hidden"}, {"last_hidden_state"});
        b.output("last_hidden_state", c.type, c.dims);
        EXPECT_EQ(embed_error(b, "declared_output.onnx"),
                  std::string("(load failed) Failed to load ONNX model with quillfen-onnx\n\nCaused by:\n    "
                              "the output 'last_hidden_state' is declared as ") +
                      c.declared + ", the engine needs float32 [1, n, 384]");
    }
    auto b = lookup_model(kVocabulary, 384, 0.5f);
    b.node("Identity", {"hidden"}, {"last_hidden_state"});
    // A dimension of -1 is left open, so it does not contradict [1, n, 384], and the model loads
    // and embeds.
    b.output("last_hidden_state", kFloat, std::vector<int64_t>{-1, -1, 384});
    EXPECT_EQ(embed_error(b, "symbolic_output.onnx"), "(embedded)");
}

TEST(EmbedErrors, AnEvaluationBeyondItsMemoryBudgetFailsBeforeAllocating) {
    // A few bytes of graph that ask for 128 MiB of hidden states.
    OnnxGraphBuilder b;
    for (const char* name : {"input_ids", "attention_mask", "token_type_ids"}) b.input(name, kInt64, {1, -1});
    // 1 x 4096 x 8192 is 33,554,432 floats of 4 bytes, or 134,217,728 bytes. The shape is a
    // constant in the graph, so the size does not depend on the text.
    b.ints("shape", {3}, {1, 4096, 8192}).output("last_hidden_state", kFloat);
    b.node("ConstantOfShape", {"shape"}, {"last_hidden_state"});
    const std::string error = embed_error(b, "constant_of_shape.onnx");
    EXPECT_EQ(error.substr(0, error.find('\n')), "ONNX model inference failed");
    EXPECT_NE(error.find("tensor of shape [1, 4096, 8192] is too large"), std::string::npos) << error;
}

TEST(EmbedErrors, TextsLongerThanTheModelTakesAreNotEvaluated) {
    auto fixed = lookup_model(kVocabulary, 384, 0.5f);
    // Input 0 is input_ids, the first name lookup_model adds, and its dimension 1 is the sequence
    // length. Fixing it at 3 makes the 4 tokens of "hello world" one too many. The untruncated
    // tokenizer is needed so that all 4 reach the check.
    fixed.model().mutable_graph()->mutable_input(0)->mutable_type()->mutable_tensor_type()->mutable_shape()
        ->mutable_dim(1)->set_dim_value(3);
    fixed.node("Identity", {"hidden"}, {"last_hidden_state"});
    fixed.output("last_hidden_state", kFloat);
    EXPECT_EQ(embed_error(fixed, "three_tokens.onnx", "hello world", SmallVocabulary::Untruncated),
              "Tokenization failed: the text gives 4 tokens, more than the 3 the model takes");

    auto open = lookup_model(kVocabulary, 384, 0.5f);
    open.node("Identity", {"hidden"}, {"last_hidden_state"});
    open.output("last_hidden_state", kFloat);
    std::string long_text;
    // 8191 words plus [CLS] and [SEP] make 8193 tokens, one above the limit for a model with an
    // open length.
    for (int k = 0; k < 8191; ++k) long_text += "hello ";
    EXPECT_EQ(embed_error(open, "open_length.onnx", long_text, SmallVocabulary::Untruncated),
              "Tokenization failed: the text gives 8193 tokens, more than the 8192 the model takes");
    // Cutting the six characters of one "hello " leaves 8190 words, so 8192 tokens: the limit
    // itself is still accepted.
    long_text.resize(long_text.size() - 6);
    EXPECT_EQ(embed_error(open, "open_length.onnx", long_text, SmallVocabulary::Untruncated), "(embedded)");
}

TEST(Pooling, MeanCountsOnlyPositionsWhoseMaskIsOne) {
    // [1, 4, 2]: positions 0 and 2 count; a mask value of 2 does not, and
    // position 3 lies beyond the mask.
    const auto hidden = onnx::Tensor::of_floats({1, 4, 2}, {1, 10, 100, 1000, 3, 30, 7, 70});
    // Positions 0 and 2 add up to (4, 40), and dividing by the 2 counted positions gives (2, 20).
    // The large values at position 1 would show at once if it were counted.
    auto pooled = mean_pool(hidden, {1, 2, 1});
    ASSERT_TRUE(pooled.ok());
    EXPECT_EQ(pooled->shape, (onnx::Shape{1, 2}));
    EXPECT_EQ(pooled->f, (std::vector<float>{2.0f, 20.0f}));

    // With no counted position the mean is zero rather than a division by zero, so the error is
    // left to l2_normalize.
    auto nothing_counts = mean_pool(hidden, {0, 0, 0, 0});
    ASSERT_TRUE(nothing_counts.ok());
    EXPECT_EQ(nothing_counts->f, (std::vector<float>{0.0f, 0.0f}));
    auto normalized = l2_normalize(*nothing_counts);
    ASSERT_FALSE(normalized.ok());
    EXPECT_EQ(normalized.error().to_text(), "Cannot normalize zero vector");
}

TEST(Pooling, NormalizeScalesTo384UnitValues) {
    // The length is sqrt(9 + 16) = 5, which gives 0.6 and 0.8. The values sit at both ends so that
    // the whole range is seen to be scaled. The batch dimension is dropped on the way, from [1,
    // 384] to [384].
    std::vector<float> values(384, 0.0f);
    values[0] = 3.0f;
    values[383] = 4.0f;
    auto normalized = l2_normalize(onnx::Tensor::of_floats({1, 384}, values));
    ASSERT_TRUE(normalized.ok());
    EXPECT_EQ(normalized->shape, (onnx::Shape{384}));
    EXPECT_FLOAT_EQ(normalized->f[0], 0.6f);
    EXPECT_FLOAT_EQ(normalized->f[383], 0.8f);

    // The vector is not zero, so it passes the length check and fails only because 3 values cannot
    // fill 384.
    auto short_vector = l2_normalize(onnx::Tensor::of_floats({1, 3}, {1, 2, 3}));
    ASSERT_FALSE(short_vector.ok());
    EXPECT_EQ(short_vector.error().message(), "Failed to create normalized tensor");
    EXPECT_EQ(short_vector.error().chain().at(1), "3 values do not fill shape [384]");
}

}  // namespace
}  // namespace quillfen::embedding
