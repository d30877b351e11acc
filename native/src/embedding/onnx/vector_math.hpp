#pragma once
// exp and erf over whole arrays, written as branch-free polynomials over
// vector lanes. They are within a few units in the last place of the C
// library's functions (exp) and 1.5e-7 absolute (erf), well inside what a
// float32 graph can tell apart.

#include <cstddef>

namespace quillfen::onnx {

// out[k] = exp(in[k]); in and out may be the same array.
void exp_array(const float* in, float* out, size_t n);
// out[k] = erf(in[k]); in and out may be the same array.
void erf_array(const float* in, float* out, size_t n);

}  // namespace quillfen::onnx
