/*
 * Reduces a model's per-token vectors to one vector of length 1. mean_pool() averages the
 * positions the mask marks, and l2_normalize() divides the result by its Euclidean length. Both
 * work on a flat copy of the tensor's floats and turn an EvalError from building the result into
 * an Error.
 */
#include "embedding/pooling.hpp"

#include <cmath>

namespace quillfen::embedding {

using onnx::EvalError;
using onnx::Tensor;

namespace {

// Copies a float tensor out as a flat list; fails for any other element type.
Result<std::vector<float>> float_values(const Tensor& tensor) {
    if (tensor.dtype != onnx::DType::Float)
        return Error(std::string("expected float32 values, found ") + onnx::dtype_name(tensor.dtype));
    return tensor.f;
}

}  // namespace

Result<Tensor> mean_pool(const Tensor& hidden_states, const std::vector<int64_t>& attention_mask) {
    if (hidden_states.shape.size() != 3)
        return Error("hidden states have shape " + onnx::shape_text(hidden_states.shape))
            .context("Hidden states should be 3D tensor [batch, seq, hidden]");
    if (hidden_states.shape[0] != 1) return Error("Only batch size 1 supported");
    auto values = float_values(hidden_states);
    if (!values) return std::move(values).error().context("Failed to convert hidden states to Vec");

    const int64_t seq = hidden_states.shape[1];
    const int64_t hidden = hidden_states.shape[2];
    const auto mask_length = static_cast<int64_t>(attention_mask.size());
    std::vector<float> pooled(static_cast<size_t>(hidden));
    // The values lie token by token, so dimension d of token j is at j * hidden + d. With hidden =
    // 2, values 1 2 3 4 5 6 and mask 1 1 0, the result is (1 + 3) / 2 = 2 and (2 + 4) / 2 = 3.
    for (int64_t d = 0; d < hidden; ++d) {
        float sum = 0.0f;
        int64_t count = 0;
        for (int64_t j = 0; j < seq; ++j) {
            // Positions beyond the end of a shorter mask count as masked out.
            if (j < mask_length && attention_mask[j] == 1) {
                sum += (*values)[j * hidden + d];
                ++count;
            }
        }
        // Without a marked token the mean is set to zero instead of dividing by zero;
        // l2_normalize() then refuses the zero vector.
        pooled[d] = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    }
    try {
        return Tensor::of_floats({1, hidden}, std::move(pooled));
    } catch (const EvalError& e) {
        return Error(e.what()).context("Failed to create pooled tensor");
    }
}

Result<Tensor> l2_normalize(const Tensor& tensor) {
    // A [1, n] tensor and its squeezed [n] form have the same flat values.
    auto values = float_values(tensor);
    if (!values) return std::move(values).error().context("Failed to convert tensor to Vec");

    float sum = 0.0f;
    for (float v : *values) sum += v * v;
    // Dividing by a zero norm would fill the vector with NaN. For 3 and 4 the sum is 25, the norm
    // 5 and the result 0.6 and 0.8.
    if (values->empty() || sum == 0.0f) return Error("Cannot normalize zero vector");
    const float norm = std::sqrt(sum);
    for (float& v : *values) v /= norm;
    try {
        return Tensor::of_floats({kEmbeddingDimension}, std::move(*values));
    } catch (const EvalError& e) {
        return Error(e.what()).context("Failed to create normalized tensor");
    }
}

}  // namespace quillfen::embedding
