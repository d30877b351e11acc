#pragma once
// The two implementations behind vector_math.hpp: sixteen lanes for processors
// with AVX-512F, eight (AVX2) or four (SSE) otherwise. vector_math.cpp chooses
// between them; they give the same results to the bit.

#include <cstddef>

namespace quillfen::onnx {

namespace avx512 {
void exp_array(const float* in, float* out, size_t n);
void erf_array(const float* in, float* out, size_t n);
void gelu_array(const float* in, float* out, size_t n, float divisor);
void divide_add_array(const float* a, float divisor, const float* b, float* out, size_t n);
void softmax_rows(const float* in, float* out, size_t count, size_t n);
}  // namespace avx512

namespace narrow {
void exp_array(const float* in, float* out, size_t n);
void erf_array(const float* in, float* out, size_t n);
void gelu_array(const float* in, float* out, size_t n, float divisor);
void divide_add_array(const float* a, float divisor, const float* b, float* out, size_t n);
void softmax_rows(const float* in, float* out, size_t count, size_t n);
}  // namespace narrow

}  // namespace quillfen::onnx
