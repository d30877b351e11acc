// Operators that select or reorder elements: every index is checked against
// the dimension it addresses before anything is read.

#include <algorithm>
#include <cstring>

#include "embedding/onnx/kernel.hpp"
#include "embedding/onnx/kernels.hpp"
#include "embedding/onnx/thread_pool.hpp"

namespace quillfen::onnx {

namespace {

// Strides count elements, not bytes, and are built from the last axis backwards: a shape of {2, 3,
// 4} gives {12, 4, 1}. The loop body does not run for ranks 0 and 1, so a scalar gets an empty
// vector and a row gets {1}.
std::vector<int64_t> row_major_strides(const Shape& shape) {
    std::vector<int64_t> strides(shape.size(), 1);
    for (size_t d = shape.size(); d-- > 1;) strides[d - 1] = strides[d] * shape[d];
    return strides;
}

// Elements below which a copy is not worth sharing out among threads.
constexpr int64_t kCopyGrain = int64_t{1} << 13;

// strided_copy where the output's columns run along the input's rows (a
// transpose of the last two axes, as attention's keys take): band by band (the
// last two axes of the output), sixteen rows at a time, so that the reads and
// the writes each stay within a few cache lines instead of one read per line.
template <typename T>
void transposed_copy(const T* in, int64_t in_start, const std::vector<int64_t>& in_strides, T* out,
                     const Shape& out_shape) {
    // Needs a rank of at least 2 and an output with elements in it, since the code divides by
    // `band`; strided_copy checks both before it calls this.
    const size_t rank = out_shape.size();
    const int64_t rows = out_shape[rank - 2], inner = out_shape[rank - 1];
    const int64_t row_stride = in_strides[rank - 2], inner_stride = in_strides[rank - 1];
    const int64_t band = rows * inner;
    parallel_for(element_count(out_shape) / band, std::max<int64_t>(1, kCopyGrain / band), [&](int64_t first, int64_t last) {
        for (int64_t b = first; b < last; ++b) {
            int64_t offset = in_start, rest = b;
            // Turns the band number into a position on the leading axes, the rightmost of them
            // running fastest. With leading axes {2, 3}, band 4 gives 4 % 3 = 1 on axis 1, then 1
            // % 2 = 1 on axis 0. A share can start at any band, so nothing is carried over from
            // the one before.
            for (size_t d = rank - 2; d-- > 0;) {
                offset += rest % out_shape[d] * in_strides[d];
                rest /= out_shape[d];
            }
            T* to = out + b * band;
            for (int64_t r0 = 0; r0 < rows; r0 += 16) {
                const int64_t r1 = std::min(rows, r0 + 16);
                // The row loop is the inner one because row_stride is 1 here: it reads up to
                // sixteen neighbouring elements and writes one to each of as many output rows.
                for (int64_t j = 0; j < inner; ++j)
                    for (int64_t r = r0; r < r1; ++r) to[r * inner + j] = in[offset + r * row_stride + j * inner_stride];
            }
        }
    });
}

// Copies out[k] = in[offset(k)], where offset walks `out` with `in_strides`;
// the rows of `out` (its last dimension) are shared out among the threads.
template <typename T>
void strided_copy(const T* in, int64_t in_start, const std::vector<int64_t>& in_strides, T* out, const Shape& out_shape) {
    const int64_t total = element_count(out_shape);
    // Must come before the divisions by `inner` below, as a dimension of zero would make `inner`
    // zero.
    if (total == 0) return;
    const size_t rank = out_shape.size();
    // A scalar has one element but no last axis, so out_shape[rank - 1] below would index out of
    // bounds.
    if (rank == 0) {
        out[0] = in[in_start];
        return;
    }
    const int64_t inner = out_shape[rank - 1];
    const int64_t inner_stride = in_strides[rank - 1];
    // A stride of 1 on the second last axis means that going down an output column reads the input
    // in order. A {2, 3} matrix transposed has in_strides {3, 1} reversed to {1, 3} and goes this
    // way.
    if (rank >= 2 && in_strides[rank - 2] == 1 && inner_stride != 1) {
        transposed_copy(in, in_start, in_strides, out, out_shape);
        return;
    }
    parallel_for(total / inner, std::max<int64_t>(1, kCopyGrain / inner), [&](int64_t first, int64_t last) {
        // Each share keeps its own index and offset, worked out by division for its first row
        // alone; later rows only add strides.
        std::vector<int64_t> index(rank, 0);
        int64_t offset = in_start;
        int64_t rest = first;
        for (size_t d = rank - 1; d-- > 0;) {
            index[d] = rest % out_shape[d];
            rest /= out_shape[d];
            offset += index[d] * in_strides[d];
        }
        for (int64_t row = first; row < last; ++row) {
            T* to = out + row * inner;
            if (inner_stride == 1)  // runs of the input kept whole, as most transposes keep the last axis
                std::copy_n(in + offset, inner, to);
            else
                for (int64_t j = 0; j < inner; ++j) to[j] = in[offset + j * inner_stride];
            // Steps to the next row like an odometer. When an axis reaches its extent, everything
            // added along it is taken back and the carry moves one axis left: with leading axes
            // {2, 3}, index {0, 2} becomes {1, 0}. Signed offsets let this work for the negative
            // strides of a reversed slice too.
            for (size_t d = rank - 1; d-- > 0;) {
                ++index[d];
                offset += in_strides[d];
                if (index[d] < out_shape[d]) break;
                offset -= in_strides[d] * index[d];
                index[d] = 0;
            }
        }
    });
}

}  // namespace

std::vector<TensorPtr> kernel_gather(NodeContext& ctx) {
    const Tensor& data = ctx.input(0);
    const Tensor& indices = ctx.input(1);
    const auto& idx = indices.ints("indices");
    const int64_t axis = normalize_axis(ctx.attr_int("axis", 0), data.rank(), "Gather");
    const int64_t dim = data.shape[axis];
    int64_t outer = 1, inner = 1;
    for (int64_t d = 0; d < axis; ++d) outer *= data.shape[d];
    for (int64_t d = axis + 1; d < data.rank(); ++d) inner *= data.shape[d];
    // All indices are checked before the output is allocated, so the copy loop can go without
    // checks. A dimension of 4 takes -4 to 3; a dimension of 0 takes none.
    for (int64_t v : idx)
        if (v < -dim || v >= dim)
            throw ctx.error("index " + std::to_string(v) + " is out of range for a dimension of " + std::to_string(dim));

    // The shape of the indices replaces the gathered axis: data {5, 8} with indices {2, 3} on axis
    // 0 gives {2, 3, 8}, and a scalar index drops the axis.
    Shape shape(data.shape.begin(), data.shape.begin() + axis);
    shape.insert(shape.end(), indices.shape.begin(), indices.shape.end());
    shape.insert(shape.end(), data.shape.begin() + axis + 1, data.shape.end());
    Tensor out = Tensor::zeros(data.dtype, shape);
    visit_dtype(data.dtype, [&](auto zero) {
        using T = decltype(zero);
        const T* src = values<T>(data).data();
        T* dst = values<T>(out).data();
        // The loops run in the output's own row-major order, so `dst` just moves on by `inner`
        // after each block.
        for (int64_t o = 0; o < outer; ++o)
            for (size_t k = 0; k < idx.size(); ++k) {
                // Negative indices count from the end: -1 in a dimension of 5 is row 4.
                const int64_t row = idx[k] < 0 ? idx[k] + dim : idx[k];
                std::copy_n(src + (o * dim + row) * inner, inner, dst);
                dst += inner;
            }
    });
    return {make_tensor(std::move(out))};
}

std::vector<TensorPtr> kernel_slice(NodeContext& ctx) {
    const Tensor& data = ctx.input(0);
    if (ctx.opset() < 10) throw ctx.error("slices given as attributes (opset 9) are not supported");
    const auto& starts = ctx.input(1).ints("starts");
    const auto& ends = ctx.input(2).ints("ends");
    if (starts.size() != ends.size()) throw ctx.error("starts and ends differ in length");
    std::vector<int64_t> axes(starts.size());
    if (ctx.has_input(3)) {
        axes = ctx.input(3).ints("axes");
        if (axes.size() != starts.size()) throw ctx.error("axes and starts differ in length");
    } else {
        // Without an axes input, the k-th start and end belong to axis k.
        for (size_t k = 0; k < axes.size(); ++k) axes[k] = static_cast<int64_t>(k);
    }
    std::vector<int64_t> steps(starts.size(), 1);
    if (ctx.has_input(4)) {
        steps = ctx.input(4).ints("steps");
        if (steps.size() != starts.size()) throw ctx.error("steps and starts differ in length");
    }

    // Axes that are not named keep these defaults: full extent, first element 0, step 1.
    Shape shape = data.shape;
    std::vector<int64_t> first(data.shape.size(), 0);
    std::vector<int64_t> step(data.shape.size(), 1);
    std::vector<bool> seen(data.shape.size(), false);
    for (size_t k = 0; k < starts.size(); ++k) {
        const int64_t axis = normalize_axis(axes[k], data.rank(), "Slice");
        // `seen` goes by the normalised axis, so 1 and -1 on a matrix count as the same one.
        if (seen[axis]) throw ctx.error("repeated axis");
        seen[axis] = true;
        const int64_t dim = data.shape[axis];
        const int64_t st = steps[k];
        if (st == 0) throw ctx.error("step must not be zero");
        // Starts and ends are clamped into the dimension, as numpy slicing does.
        int64_t s = starts[k] < 0 ? std::max(starts[k], -dim) + dim : starts[k];
        // An end may go as low as -dim - 1, which becomes -1, the place before the first element;
        // a negative step needs it to include element 0. For a positive step the clamp below lifts
        // it to 0.
        int64_t e = ends[k] < 0 ? std::max(ends[k], -dim - 1) + dim : ends[k];
        int64_t count;
        if (st > 0) {
            s = std::clamp(s, int64_t{0}, dim);
            e = std::clamp(e, int64_t{0}, dim);
            // Division rounded up: from 1 to 8 by 3 gives (8 - 1 - 1) / 3 + 1 = 3 elements, at 1,
            // 4 and 7.
            count = e > s ? (e - s - 1) / st + 1 : 0;
        } else {
            s = std::clamp(s, int64_t{0}, dim - 1);
            e = std::clamp(e, int64_t{-1}, dim - 1);
            // The same count going down: from 4 to -1 by -2 gives (4 + 1 - 1) / 2 + 1 = 3
            // elements, at 4, 2 and 0.
            count = s > e ? (s - e - 1) / -st + 1 : 0;
        }
        first[axis] = s;
        step[axis] = st;
        shape[axis] = std::max<int64_t>(count, 0);
    }

    const auto strides = row_major_strides(data.shape);
    Tensor out = Tensor::zeros(data.dtype, shape);
    // In an empty slice a first element may equal the dimension, so no start offset is worked out
    // for it.
    if (out.size() == 0) return {make_tensor(std::move(out))};
    int64_t start = 0;
    std::vector<int64_t> in_strides(shape.size());
    // Folds the slice into one offset and a stride per axis. On data {4, 6}, starting at row 1 and
    // at column 5 with step -2 gives start 1 * 6 + 5 = 11 and in_strides {6, -2}.
    for (size_t d = 0; d < shape.size(); ++d) {
        start += first[d] * strides[d];
        in_strides[d] = strides[d] * step[d];
    }
    visit_dtype(data.dtype, [&](auto zero) {
        using T = decltype(zero);
        strided_copy(values<T>(data).data(), start, in_strides, values<T>(out).data(), shape);
    });
    return {make_tensor(std::move(out))};
}

std::vector<TensorPtr> kernel_transpose(NodeContext& ctx) {
    const Tensor& data = ctx.input(0);
    const auto rank = static_cast<size_t>(data.rank());
    std::vector<int64_t> perm(rank);
    if (auto given = ctx.attr_ints("perm")) {
        perm = *given;
        if (perm.size() != rank) throw ctx.error("perm does not match the rank");
        std::vector<bool> used(rank, false);
        // As many entries as axes, all in range and none twice, means each axis appears exactly
        // once. Negative axes are refused here, not wrapped.
        for (int64_t p : perm) {
            if (p < 0 || p >= static_cast<int64_t>(rank) || used[p]) throw ctx.error("perm is not a permutation");
            used[p] = true;
        }
    } else {
        for (size_t d = 0; d < rank; ++d) perm[d] = static_cast<int64_t>(rank - 1 - d);
    }
    const auto strides = row_major_strides(data.shape);
    Shape shape(rank);
    std::vector<int64_t> in_strides(rank);
    // Output axis d walks input axis perm[d]. Data {2, 3, 4} with perm {0, 2, 1} gives shape {2,
    // 4, 3} and in_strides {12, 1, 4}, which strided_copy hands to transposed_copy.
    for (size_t d = 0; d < rank; ++d) {
        shape[d] = data.shape[perm[d]];
        in_strides[d] = strides[perm[d]];
    }
    // Every element is copied, so a float result may reuse a spent buffer.
    TensorPtr out = data.dtype == DType::Float ? ctx.overwritten_output(shape) : make_tensor(Tensor::zeros(data.dtype, shape));
    visit_dtype(data.dtype, [&](auto zero) {
        using T = decltype(zero);
        strided_copy(values<T>(data).data(), 0, in_strides, values<T>(*out).data(), shape);
    });
    return {out};
}

}  // namespace quillfen::onnx
