#pragma once
// Products with a constant right-hand matrix (the weights of a linear layer),
// laid out once at load in column panels that the product streams straight
// through, instead of being repacked by the BLAS on every call. Each output
// element is summed over k in index order by one thread, so the result does
// not depend on the thread count.

#include <cstdint>

#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

// False on processors without the vector instructions the product needs; the
// plan then keeps the plain matrix product.
bool packed_weights_supported();

// The k x n matrix in panels of 32 columns (the last padded with zeros), as a
// tensor of shape {panels, k, 32}.
Tensor pack_weights(const Tensor& weights);

// A length-n bias padded with zeros to the packed column count.
Tensor pad_bias(const Tensor& bias, int64_t panels);

// c[m x n] = a[m x k] * packed (+ bias, added after the sum), rows shared out
// among the evaluator's threads. `bias` may be null.
void packed_product(const float* a, int64_t m, const Tensor& packed, int64_t n, const float* bias, float* c);

}  // namespace quillfen::onnx
