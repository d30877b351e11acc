#pragma once
// The operator kernels, one function per operator, defined in kernels_*.cpp.

#include "embedding/onnx/kernel.hpp"

namespace quillfen::onnx {

std::vector<TensorPtr> kernel_add(NodeContext& ctx);
std::vector<TensorPtr> kernel_sub(NodeContext& ctx);
std::vector<TensorPtr> kernel_mul(NodeContext& ctx);
std::vector<TensorPtr> kernel_div(NodeContext& ctx);
std::vector<TensorPtr> kernel_pow(NodeContext& ctx);
std::vector<TensorPtr> kernel_equal(NodeContext& ctx);
std::vector<TensorPtr> kernel_where(NodeContext& ctx);
std::vector<TensorPtr> kernel_sqrt(NodeContext& ctx);
std::vector<TensorPtr> kernel_erf(NodeContext& ctx);
std::vector<TensorPtr> kernel_tanh(NodeContext& ctx);
std::vector<TensorPtr> kernel_cast(NodeContext& ctx);
std::vector<TensorPtr> kernel_expand(NodeContext& ctx);
std::vector<TensorPtr> kernel_shape(NodeContext& ctx);
std::vector<TensorPtr> kernel_constant(NodeContext& ctx);
std::vector<TensorPtr> kernel_constant_of_shape(NodeContext& ctx);
std::vector<TensorPtr> kernel_unsqueeze(NodeContext& ctx);
std::vector<TensorPtr> kernel_squeeze(NodeContext& ctx);
std::vector<TensorPtr> kernel_concat(NodeContext& ctx);
std::vector<TensorPtr> kernel_reshape(NodeContext& ctx);
std::vector<TensorPtr> kernel_identity(NodeContext& ctx);
std::vector<TensorPtr> kernel_range(NodeContext& ctx);
std::vector<TensorPtr> kernel_gather(NodeContext& ctx);
std::vector<TensorPtr> kernel_slice(NodeContext& ctx);
std::vector<TensorPtr> kernel_transpose(NodeContext& ctx);
std::vector<TensorPtr> kernel_mat_mul(NodeContext& ctx);
std::vector<TensorPtr> kernel_gemm(NodeContext& ctx);
// A MatMul (and the bias Add after it) whose weights the plan packed at load.
std::vector<TensorPtr> kernel_packed_mat_mul(NodeContext& ctx);
std::vector<TensorPtr> kernel_reduce_mean(NodeContext& ctx);
std::vector<TensorPtr> kernel_softmax(NodeContext& ctx);
std::vector<TensorPtr> kernel_layer_normalization(NodeContext& ctx);
// Softmax over the last axis of scores / divisor + mask, as attention computes it.
std::vector<TensorPtr> kernel_scaled_masked_softmax(NodeContext& ctx);
// softmax(q * kt / divisor + mask) * v, the attention of every head: the
// MatMul, the scaled masked Softmax and the MatMul after it in one step.
std::vector<TensorPtr> kernel_attention(NodeContext& ctx);

}  // namespace quillfen::onnx
