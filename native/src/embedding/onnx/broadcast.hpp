#pragma once
// Numpy-style broadcasting: the common shape of several inputs and a walk over
// the output in innermost rows, with each input's offset and inner stride.

#include <array>
#include <cstddef>
#include <utility>

#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

// Fails when the shapes do not broadcast.
Shape broadcast_shape(const Shape& a, const Shape& b);

// Strides of `in` read as if expanded to `out` (0 along broadcast dimensions).
std::vector<int64_t> broadcast_strides(const Shape& in, const Shape& out);

// Number of innermost rows of a shape (1 for a scalar).
inline int64_t row_count(const Shape& out) {
    if (out.empty()) return 1;
    if (out.back() == 0) return 0;
    return element_count(out) / out.back();
}

// Calls row(out_offset, offsets, inner_strides, length) for the innermost rows
// first_row to last_row - 1 of `out`, where offsets[k] is input k's element
// offset at the row's start.
template <size_t K, typename Row>
void for_each_row_in(const Shape& out, const std::array<const Shape*, K>& inputs, int64_t first_row,
                     int64_t last_row, Row&& row) {
    if (first_row >= last_row) return;
    std::array<std::vector<int64_t>, K> strides;
    for (size_t k = 0; k < K; ++k) strides[k] = broadcast_strides(*inputs[k], out);
    const size_t rank = out.size();
    const int64_t inner = rank ? out[rank - 1] : 1;
    std::array<int64_t, K> inner_strides{};
    for (size_t k = 0; k < K; ++k) inner_strides[k] = rank ? strides[k][rank - 1] : 0;

    // The odometer over all dimensions but the innermost, set to first_row.
    std::vector<int64_t> index(rank, 0);
    std::array<int64_t, K> offsets{};
    int64_t rest = first_row;
    for (size_t d = rank ? rank - 1 : 0; d-- > 0;) {
        index[d] = rest % out[d];
        rest /= out[d];
        for (size_t k = 0; k < K; ++k) offsets[k] += index[d] * strides[k][d];
    }
    for (int64_t r = first_row; r < last_row; ++r) {
        row(r * inner, offsets, inner_strides, inner);
        for (size_t d = rank ? rank - 1 : 0; d-- > 0;) {
            ++index[d];
            for (size_t k = 0; k < K; ++k) offsets[k] += strides[k][d];
            if (index[d] < out[d]) break;
            for (size_t k = 0; k < K; ++k) offsets[k] -= strides[k][d] * index[d];
            index[d] = 0;
        }
    }
}

// The same over every row of `out`.
template <size_t K, typename Row>
void for_each_row(const Shape& out, const std::array<const Shape*, K>& inputs, Row&& row) {
    for_each_row_in(out, inputs, 0, row_count(out), std::forward<Row>(row));
}

}  // namespace quillfen::onnx
