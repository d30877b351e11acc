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

private:
    OnnxEmbeddingEngine(tokenizer::Tokenizer tokenizer, onnx::Model model)
        : tokenizer_(std::move(tokenizer)), model_(std::move(model)) {}

    tokenizer::Tokenizer tokenizer_;
    onnx::Model model_;
};

}  // namespace quillfen::embedding
