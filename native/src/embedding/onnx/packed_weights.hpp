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

inline constexpr int64_t kPanelColumns = 32;

// Panels of kPanelColumns columns that an n-column matrix takes.
int64_t panel_count(int64_t n);

// Lays the row-major k x n matrix b out in panels: panel_count(n) * k *
// kPanelColumns floats at `packed`, the last panel padded with zeros.
void pack_panels(const float* b, int64_t k, int64_t n, float* packed);

// The k x n weights in panels, as a tensor of shape {panels, k, kPanelColumns}.
Tensor pack_weights(const Tensor& weights);

// A length-n bias padded with zeros to the packed column count.
Tensor pad_bias(const Tensor& bias, int64_t panels);

// c[m x n] = a[m x k] * packed (+ bias, added after the sum), rows shared out
// among the evaluator's threads. `bias` may be null.
void packed_product(const float* a, int64_t m, const Tensor& packed, int64_t n, const float* bias, float* c);

// c[m x n] = a[m x k] * the matrix pack_panels laid out, on the calling thread.
void panel_product(const float* a, int64_t m, int64_t k, const float* packed, int64_t n, float* c);

}  // namespace quillfen::onnx
