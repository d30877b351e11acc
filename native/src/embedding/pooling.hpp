#pragma once
// The last steps of an embedding: mean pooling of the model's hidden states
// over the tokens the attention mask marks, then L2 normalisation. Both follow
// a fixed single-precision order so that results are reproducible bit for bit.

#include <cstdint>
#include <vector>

#include "common/error.hpp"
#include "embedding/onnx/tensor.hpp"

namespace quillfen::embedding {

inline constexpr int64_t kEmbeddingDimension = 384;

// Pools "last_hidden_state" ([1, seq, hidden]) into a [1, hidden] tensor.
Result<onnx::Tensor> mean_pool(const onnx::Tensor& hidden_states, const std::vector<int64_t>& attention_mask);

// Scales a [1, 384] or [384] tensor to unit length; the result is [384].
Result<onnx::Tensor> l2_normalize(const onnx::Tensor& tensor);

}  // namespace quillfen::embedding
