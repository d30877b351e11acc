#pragma once
// exp, erf and the functions built on them over whole arrays, written as
// branch-free polynomials over vector lanes. They are within a few units in the last place of the C
// library's functions (exp) and 1.5e-7 absolute (erf), well inside what a
// float32 graph can tell apart.

#include <cstddef>

namespace quillfen::onnx {

// out[k] = exp(in[k] - shift), the difference rounded to float first; in and
// out may be the same array.
void exp_shifted_array(const float* in, float* out, size_t n, float shift);
// out[k] = erf(in[k]); in and out may be the same array.
void erf_array(const float* in, float* out, size_t n);
// out[k] = in[k] * (erf(in[k] / divisor) + 1) * 0.5, the exact GELU with
// divisor sqrt(2); in and out may be the same array.
void gelu_array(const float* in, float* out, size_t n, float divisor);
// data[k] *= factor.
void scale_array(float* data, size_t n, float factor);

}  // namespace quillfen::onnx
