/*
 * Turns one text into a unit-length vector: the text's token ids go through an ONNX model, and the
 * hidden states that come out are averaged and scaled. load() reads the tokenizer, then the model,
 * and refuses a model whose declared output cannot fit the pooling before any engine exists.
 * embed() then encodes, checks the length, builds three input tensors, runs the model, pools and
 * normalises, returning at the first step that fails. It is const and keeps its working data in
 * locals.
 */
#include "embedding/onnx_embedding_engine.hpp"

#include <cstddef>
#include <string>

#include "embedding/pooling.hpp"

namespace quillfen::embedding {

namespace {

// A [1, n] int64 input tensor of widened 32-bit values.
Result<onnx::Tensor> row_tensor(const std::vector<uint32_t>& values, const char* context) {
    // An EvalError thrown while the tensor is built becomes an Error here, so embed() has one way
    // of failing to handle. Three ids give the shape [1, 3].
    try {
        return onnx::Tensor::of_ints({1, static_cast<int64_t>(values.size())},
                                     std::vector<int64_t>(values.begin(), values.end()));
    } catch (const onnx::EvalError& e) {
        return Error(e.what()).context(context);
    }
}

// The output the engine pools must be able to be [1, n, 384] floats; a model
// whose declared output cannot be is refused at load instead of evaluated.
Status check_hidden_state_output(const onnx::Model& model) {
    for (const onnx::ValueInfo& output : model.outputs()) {
        if (output.name != "last_hidden_state") continue;
        // A negative dimension counts as not fixed and passes: [-1, -1, 384] is accepted, [1, -1,
        // 768] refused. The middle dimension is left unchecked because it is the token count, and
        // an output without a declared shape is judged by its element type alone.
        const auto fixed_other_than = [](int64_t dim, int64_t expected) { return dim >= 0 && dim != expected; };
        if (output.dtype != onnx::DType::Float ||
            (output.has_shape && (output.dims.size() != 3 || fixed_other_than(output.dims[0], 1) ||
                                  fixed_other_than(output.dims[2], kEmbeddingDimension))))
            return Error("the output 'last_hidden_state' is declared as " + std::string(onnx::dtype_name(output.dtype)) +
                         (output.has_shape ? " " + onnx::shape_text(output.dims) : std::string()) +
                         ", the engine needs float32 [1, n, " + std::to_string(kEmbeddingDimension) + "]");
    }
    // A model that declares no output of that name passes as well; embed() reports the lack after
    // the run.
    return ok_status();
}

// A declared [1, 512] gives 512. A second dimension of zero or less is no fixed length, so [1, -1]
// gives kMaxTokens.
std::size_t declared_sequence_length(const onnx::Model& model) {
    for (const onnx::ValueInfo& input : model.inputs())
        if (input.name == "input_ids" && input.has_shape && input.dims.size() == 2 && input.dims[1] > 0)
            return static_cast<std::size_t>(input.dims[1]);
    return OnnxEmbeddingEngine::kMaxTokens;
}

}  // namespace

// The length is read from the member model_, since the parameter has been moved from by then. This
// relies on model_ being declared before max_tokens_ in the class.
OnnxEmbeddingEngine::OnnxEmbeddingEngine(tokenizer::Tokenizer tokenizer, onnx::Model model)
    : tokenizer_(std::move(tokenizer)), model_(std::move(model)), max_tokens_(declared_sequence_length(model_)) {}

Result<std::unique_ptr<OnnxEmbeddingEngine>> OnnxEmbeddingEngine::load(const std::string& tokenizer_path,
                                                                       const std::string& model_path) {
    auto tokenizer = tokenizer::Tokenizer::from_file(tokenizer_path);
    if (!tokenizer) return Error("Failed to load tokenizer: " + tokenizer.error().to_text());
    auto model = onnx::Model::load_file(model_path);
    const std::string model_context = std::string("Failed to load ONNX model with ") + kTensorLibrary;
    if (!model) return std::move(model).error().context(model_context);
    auto usable = check_hidden_state_output(*model);
    if (!usable) return std::move(usable).error().context(model_context);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OnnxEmbeddingEngine>(
        new OnnxEmbeddingEngine(std::move(*tokenizer), std::move(*model)));
}

Result<std::vector<float>> OnnxEmbeddingEngine::embed(std::string_view text) const {
    auto encoding = tokenizer_.encode(text, true);
    if (!encoding) return Error("Tokenization failed: " + encoding.error().to_text());
    // The limit itself is allowed: with 512, a text of 512 tokens runs and one of 513 is an error,
    // not a shortened text.
    if (encoding->size() > max_tokens_)
        return Error("Tokenization failed: the text gives " + std::to_string(encoding->size()) +
                     " tokens, more than the " + std::to_string(max_tokens_) + " the model takes");

    auto input_ids = row_tensor(encoding->ids, "Failed to create input_ids tensor");
    if (!input_ids) return std::move(input_ids).error();
    auto attention_mask = row_tensor(encoding->attention_mask, "Failed to create attention_mask tensor");
    if (!attention_mask) return std::move(attention_mask).error();
    // Type ids are always zero: a single sequence, whatever the tokenizer says.
    auto token_type_ids = row_tensor(std::vector<uint32_t>(encoding->ids.size(), 0), "Failed to create token_type_ids tensor");
    if (!token_type_ids) return std::move(token_type_ids).error();

    // Copied before the tensor moves into the inputs, which are handed over to run(); mean_pool()
    // still needs the mask afterwards.
    const std::vector<int64_t> mask = attention_mask->i;
    onnx::NamedTensors inputs;
    inputs.emplace("input_ids", std::move(*input_ids));
    inputs.emplace("attention_mask", std::move(*attention_mask));
    inputs.emplace("token_type_ids", std::move(*token_type_ids));
    auto outputs = model_.run(std::move(inputs));
    if (!outputs) return std::move(outputs).error().context("ONNX model inference failed");

    const auto hidden = outputs->find("last_hidden_state");
    if (hidden == outputs->end()) return Error("No output found from ONNX model");
    auto pooled = mean_pool(hidden->second, mask);
    if (!pooled) return std::move(pooled).error();
    auto normalized = l2_normalize(*pooled);
    if (!normalized) return std::move(normalized).error();
    return std::move(normalized->f);
}

}  // namespace quillfen::embedding
