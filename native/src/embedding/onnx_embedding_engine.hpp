#pragma once
// The real embedding engine: the tokenizer definition and the ONNX model the
// application ships, evaluated on the CPU by the core's own evaluator.

#include <memory>
#include <string>

#include "embedding/engine_slot.hpp"
#include "embedding/onnx/model.hpp"
#include "embedding/tokenizer/tokenizer.hpp"

namespace quillfen::embedding {

// The tensor library named in the engine's status line and load errors.
inline constexpr const char* kTensorLibrary = "quillfen-onnx";

class OnnxEmbeddingEngine final : public EmbeddingEngine {
public:
    // Loads both files; errors carry the "Failed to load ..." contexts.
    static Result<std::unique_ptr<OnnxEmbeddingEngine>> load(const std::string& tokenizer_path,
                                                             const std::string& model_path);

    Result<std::vector<float>> embed(std::string_view text) const override;

    // The most tokens one evaluation takes: the model's fixed sequence length
    // when its input declares one, else kMaxTokens. The tokenizer's own
    // truncation is not relied on: a definition without it would otherwise
    // hand the model a whole document.
    static constexpr std::size_t kMaxTokens = 8192;
    std::size_t max_tokens() const { return max_tokens_; }

private:
    OnnxEmbeddingEngine(tokenizer::Tokenizer tokenizer, onnx::Model model);

    tokenizer::Tokenizer tokenizer_;
    onnx::Model model_;
    std::size_t max_tokens_;
};

}  // namespace quillfen::embedding
