#pragma once
// exp and erf, and the passes built on them, over whole arrays, written as
// branch-free polynomials over vector lanes. They are within a few units in
// the last place of the C library's functions (exp) and 1.5e-7 absolute
// (erf), well inside what a float32 graph can tell apart. Sixteen lanes where
// the processor has AVX-512F, eight or four otherwise, with the same results
// to the bit.

#include <cstddef>

namespace quillfen::onnx {

// out[k] = exp(in[k]); in and out may be the same array.
void exp_array(const float* in, float* out, size_t n);
// out[k] = erf(in[k]); in and out may be the same array.
void erf_array(const float* in, float* out, size_t n);
// out[k] = in[k] * (erf(in[k] / divisor) + 1) * 0.5, the exact GELU with
// divisor sqrt(2); in and out may be the same array.
void gelu_array(const float* in, float* out, size_t n, float divisor);
// out[k] = a[k] / divisor + b[k]; out may be a or b.
void divide_add_array(const float* a, float divisor, const float* b, float* out, size_t n);
// The softmax of each of `count` contiguous rows of n values; in and out may
// be the same array.
void softmax_rows(const float* in, float* out, size_t count, size_t n);

}  // namespace quillfen::onnx
