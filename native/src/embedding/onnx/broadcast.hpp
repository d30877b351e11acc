#pragma once
// Numpy-style broadcasting: the common shape of several inputs and a walk over
// the output in innermost rows, with each input's offset and inner stride.

#include <array>
#include <cstddef>

#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

// Fails when the shapes do not broadcast.
Shape broadcast_shape(const Shape& a, const Shape& b);

// Strides of `in` read as if expanded to `out` (0 along broadcast dimensions).
std::vector<int64_t> broadcast_strides(const Shape& in, const Shape& out);

// Calls row(out_offset, offsets, inner_strides, length) for each innermost row
// of `out`, where offsets[k] is input k's element offset at the row's start.
template <size_t K, typename Row>
void for_each_row(const Shape& out, const std::array<const Shape*, K>& inputs, Row&& row) {
    const int64_t total = element_count(out);
    if (total == 0) return;
    std::array<std::vector<int64_t>, K> strides;
    for (size_t k = 0; k < K; ++k) strides[k] = broadcast_strides(*inputs[k], out);
    const size_t rank = out.size();
    const int64_t inner = rank ? out[rank - 1] : 1;
    std::array<int64_t, K> inner_strides{};
    for (size_t k = 0; k < K; ++k) inner_strides[k] = rank ? strides[k][rank - 1] : 0;

    std::vector<int64_t> index(rank, 0);
    std::array<int64_t, K> offsets{};
    for (int64_t start = 0; start < total; start += inner) {
        row(start, offsets, inner_strides, inner);
        // Advance the odometer over all dimensions but the innermost.
        for (size_t d = rank ? rank - 1 : 0; d-- > 0;) {
            ++index[d];
            for (size_t k = 0; k < K; ++k) offsets[k] += strides[k][d];
            if (index[d] < out[d]) break;
            for (size_t k = 0; k < K; ++k) offsets[k] -= strides[k][d] * index[d];
            index[d] = 0;
        }
    }
}

}  // namespace quillfen::onnx
