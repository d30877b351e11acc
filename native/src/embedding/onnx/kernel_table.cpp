/*
 * Finds the kernel for an operator name by scanning a constant array from the front. An unknown
 * name gives nullptr, so the result must be checked before it is called.
 */
#include <array>
#include <utility>

#include "embedding/onnx/kernel.hpp"
#include "embedding/onnx/kernels.hpp"

namespace quillfen::onnx {

namespace {

// The size is written out, so an entry added without raising it does not compile. Kernels for
// fused steps, such as kernel_attention, have no name here and cannot be reached through
// find_kernel.
constexpr std::array<std::pair<std::string_view, Kernel>, 29> kKernels{{
    {"Add", kernel_add},
    {"Sub", kernel_sub},
    {"Mul", kernel_mul},
    {"Div", kernel_div},
    {"Pow", kernel_pow},
    {"Equal", kernel_equal},
    {"Where", kernel_where},
    {"Sqrt", kernel_sqrt},
    {"Erf", kernel_erf},
    {"Tanh", kernel_tanh},
    {"Cast", kernel_cast},
    {"Expand", kernel_expand},
    {"Shape", kernel_shape},
    {"Constant", kernel_constant},
    {"ConstantOfShape", kernel_constant_of_shape},
    {"Unsqueeze", kernel_unsqueeze},
    {"Squeeze", kernel_squeeze},
    {"Concat", kernel_concat},
    {"Reshape", kernel_reshape},
    {"Identity", kernel_identity},
    {"Range", kernel_range},
    {"Gather", kernel_gather},
    {"Slice", kernel_slice},
    {"Transpose", kernel_transpose},
    {"MatMul", kernel_mat_mul},
    {"Gemm", kernel_gemm},
    {"ReduceMean", kernel_reduce_mean},
    {"Softmax", kernel_softmax},
    {"LayerNormalization", kernel_layer_normalization},
}};

}  // namespace

Kernel find_kernel(std::string_view op_type) {
    for (const auto& [name, kernel] : kKernels)
        if (name == op_type) return kernel;
    return nullptr;
}

}  // namespace quillfen::onnx
