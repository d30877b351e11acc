// Reductions over axes: ReduceMean, Softmax and LayerNormalization. Sums are
// accumulated in double so that long rows keep float32 accuracy.

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "embedding/onnx/broadcast.hpp"
#include "embedding/onnx/kernel.hpp"
#include "embedding/onnx/kernels.hpp"
#include "embedding/onnx/lanes.hpp"
#include "embedding/onnx/thread_pool.hpp"
#include "embedding/onnx/vector_math.hpp"

namespace quillfen::onnx {

namespace {

// Splits a shape at an axis into the products before and from it.
std::pair<int64_t, int64_t> split_at(const Shape& shape, int64_t axis) {
    // Both products start at 1, so an empty side counts as one: {2, 3, 4} split at 1 gives {2,
    // 12}, and split at 0 gives {1, 24}.
    int64_t outer = 1, inner = 1;
    for (int64_t d = 0; d < static_cast<int64_t>(shape.size()); ++d) (d < axis ? outer : inner) *= shape[d];
    return {outer, inner};
}

// The sum of row[j], or with `squares` of (row[j] - centre)^2, in four double
// lanes (lane i takes every fourth value from i on), then the rest in order.
// The lanes live in two SSE registers: as one wider vector type the compiler
// kept them in memory, a store and a load on every step.
double row_sum(const float* row, int64_t length, bool squares, double centre) {
    __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
    const __m128d c = _mm_set1_pd(centre);
    int64_t j = 0;
    // Takes only whole groups of four, so it never reads past the row; the load is unaligned
    // because a row may start at any float.
    for (; j + 4 <= length; j += 4) {
        const __m128 v = _mm_loadu_ps(row + j);
        __m128d first = _mm_cvtps_pd(v);
        // The conversion widens only the lower two floats, so the upper two are moved down first.
        __m128d second = _mm_cvtps_pd(_mm_movehl_ps(v, v));
        if (squares) {
            // The centre is subtracted after widening, so small deviations from a large mean are
            // not rounded to float first.
            first = _mm_mul_pd(_mm_sub_pd(first, c), _mm_sub_pd(first, c));
            second = _mm_mul_pd(_mm_sub_pd(second, c), _mm_sub_pd(second, c));
        }
        low = _mm_add_pd(low, first);
        high = _mm_add_pd(high, second);
    }
    // The order of these additions is part of the result: adding the lanes differently can change
    // the last bits.
    double sum = (_mm_cvtsd_f64(low) + _mm_cvtsd_f64(_mm_unpackhi_pd(low, low))) +
                 (_mm_cvtsd_f64(high) + _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
    // A row of 10 leaves its last two values to this loop.
    for (; j < length; ++j) sum += squares ? (row[j] - centre) * (row[j] - centre) : row[j];
    return sum;
}

// A parameter of LayerNormalization expanded to the normalised trailing shape.
std::vector<float> expand_to(const NodeContext& ctx, const Tensor& param, const Shape& normalized, int64_t inner) {
    param.floats("scale and bias");
    // A parameter with the full element count is used as stored, without going through the
    // broadcast.
    if (static_cast<int64_t>(param.f.size()) == inner) return param.f;
    // The parameter may be stretched but must not enlarge the target: {1} fits a normalised shape
    // of {8}, while {2, 8} would broadcast to {2, 8} and is refused.
    if (broadcast_shape(param.shape, normalized) != normalized)
        throw ctx.error("parameter of shape " + shape_text(param.shape) + " does not broadcast to " + shape_text(normalized));
    std::vector<float> out(static_cast<size_t>(inner));
    for_each_row<1>(normalized, {&param.shape}, [&](int64_t start, const auto& offs, const auto& strides, int64_t len) {
        // A stride of 0 repeats one value along the whole row.
        for (int64_t j = 0; j < len; ++j) out[start + j] = param.f[offs[0] + j * strides[0]];
    });
    return out;
}

}  // namespace

std::vector<TensorPtr> kernel_reduce_mean(NodeContext& ctx) {
    const Tensor& in = ctx.input(0);
    in.floats("input");
    const int64_t rank = in.rank();
    const bool keepdims = ctx.attr_int("keepdims", 1) != 0;
    auto axes = ctx.axes(1).value_or(std::vector<int64_t>{});
    // Missing and empty axes are treated alike: either the input is handed on as it is, or every
    // axis is reduced.
    if (axes.empty()) {
        if (ctx.attr_int("noop_with_empty_axes", 0) != 0) return {ctx.input_ptr(0)};
        for (int64_t d = 0; d < rank; ++d) axes.push_back(d);
    }
    // Flags instead of a list, so that an axis named twice, say as 1 and -1, enters `count` once.
    std::vector<bool> reduced(static_cast<size_t>(rank), false);
    for (int64_t axis : axes) reduced[normalize_axis(axis, rank, "ReduceMean")] = true;

    // kept_shape holds 1 on each reduced axis whatever keepdims says, because it is broadcast
    // against the input to find the sum each element belongs to. out_shape only labels the result.
    // For {2, 3, 4} reduced over axis 1 without keepdims, count is 3, kept_shape {2, 1, 4} and
    // out_shape {2, 4}.
    Shape kept_shape(in.shape);
    Shape out_shape;
    int64_t count = 1;
    for (int64_t d = 0; d < rank; ++d) {
        if (reduced[d]) {
            count *= in.shape[d];
            kept_shape[d] = 1;
            if (keepdims) out_shape.push_back(1);
        } else {
            out_shape.push_back(in.shape[d]);
        }
    }
    std::vector<double> sums(static_cast<size_t>(element_count(kept_shape)), 0.0);
    // Also true if other reduced axes have size 1, since they leave `count` unchanged: {1, 8}
    // reduced over both axes still has one row per sum.
    const bool last_axis_only = rank > 0 && reduced[rank - 1] && count == in.shape[rank - 1];
    // A mean over the last axis alone (the usual one) sums independent rows,
    // which may be shared out among threads; other reductions stay serial.
    const int64_t rows = row_count(in.shape);
    // The sums are added to without a lock, so rows may be split among threads only if no two of
    // them share a sum. Reducing {4, 8} over axis 0 adds all four rows into the same eight sums.
    // For rows of 384 the grain is 32768 / 384 = 85 rows.
    const int64_t grain = last_axis_only ? std::max<int64_t>(1, (int64_t{1} << 15) / std::max<int64_t>(count, 1)) : rows;
    parallel_for(rows, grain, [&](int64_t first, int64_t last) {
    for_each_row_in<1>(in.shape, {&kept_shape}, first, last, [&](int64_t start, const auto& offs, const auto& strides, int64_t len) {
        const float* row = in.f.data() + start;
        if (strides[0] == 0) {
            // A whole row into one sum (the usual mean over the last axis):
            // four partial sums keep the additions independent.
            double partial[4] = {0, 0, 0, 0};
            int64_t j = 0;
            for (; j + 4 <= len; j += 4)
                for (int p = 0; p < 4; ++p) partial[p] += row[j + p];
            // Leftover values join the first partial sum; a row of 10 has two of them.
            for (; j < len; ++j) partial[0] += row[j];
            // Added, not assigned: when earlier axes are reduced as well, several rows end in the
            // same sum.
            sums[offs[0]] += (partial[0] + partial[1]) + (partial[2] + partial[3]);
        } else {
            // The last axis is kept here, so element j goes to a sum of its own within the row,
            // and later rows add to the same ones.
            for (int64_t j = 0; j < len; ++j) sums[offs[0] + j * strides[0]] += row[j];
        }
    });
    });
    Tensor out = Tensor::zeros(DType::Float, out_shape);
    // kept_shape and out_shape differ only in axes of size 1, so the sums are already in output
    // order. Reducing {3, 0} over axis 1 leaves three sums of nothing, which become NaN instead of
    // a division by zero.
    for (size_t k = 0; k < sums.size(); ++k)
        out.f[k] = count ? static_cast<float>(sums[k] / static_cast<double>(count)) : std::nanf("");
    return {make_tensor(std::move(out))};
}

std::vector<TensorPtr> kernel_softmax(NodeContext& ctx) {
    const Tensor& in = ctx.input(0);
    in.floats("input");
    // For {2, 3, 4} and axis 1, older opsets run two softmaxes over 12 values each; from 13 on
    // there are eight over 3 values each, taken four elements apart.
    const bool coerced = ctx.opset() < 13;  // older opsets flatten from the axis onwards
    const int64_t axis = normalize_axis(ctx.attr_int("axis", coerced ? 1 : -1), in.rank(), "Softmax");
    const auto split = split_at(in.shape, axis);
    const int64_t outer = split.first;
    int64_t length = split.second;
    int64_t inner = 1;
    if (!coerced) {
        // split.second includes the axis itself, so its size is divided out; the lower bound of 1
        // avoids dividing by an empty axis.
        inner = length / std::max<int64_t>(in.shape[axis], 1);
        length = in.shape[axis];
    }
    TensorPtr out = ctx.float_output_like_first_input(in.shape);
    const float* src = in.f.data();
    float* dst = out->f.data();
    if (inner == 1) {
        // The usual case, softmax over the last axis: contiguous rows.
        const int64_t grain = std::max<int64_t>(1, (int64_t{1} << 14) / std::max<int64_t>(length, 1));
        parallel_for(outer, grain, [&](int64_t first, int64_t last) {
            softmax_rows(src + first * length, dst + first * length, static_cast<size_t>(last - first),
                         static_cast<size_t>(length));
        });
        return {out};
    }
    for (int64_t o = 0; o < outer; ++o)
        for (int64_t i = 0; i < inner; ++i) {
            // Values of one softmax lie `inner` apart. With {2, 3, 4} and axis 1, o = 1 and i = 2
            // start at 1 * 3 * 4 + 2 = 14 and take elements 14, 18 and 22.
            const int64_t base = o * length * inner + i;
            float max = -INFINITY;
            // With the maximum subtracted, the largest exponent is 0 for finite input, so no
            // exponential overflows and the sum is at least 1: scores of 1000 and 1001 become
            // exp(-1) and 1.
            for (int64_t j = 0; j < length; ++j) max = std::max(max, src[base + j * inner]);
            double sum = 0;
            // Each element is read before its own place is written, so the loop does not depend on
            // `src` and `dst` being separate buffers.
            for (int64_t j = 0; j < length; ++j) {
                const float e = std::exp(src[base + j * inner] - max);
                dst[base + j * inner] = e;
                sum += e;
            }
            const auto scale = static_cast<float>(1.0 / sum);
            for (int64_t j = 0; j < length; ++j) dst[base + j * inner] *= scale;
        }
    return {out};
}

std::vector<TensorPtr> kernel_scaled_masked_softmax(NodeContext& ctx) {
    const Tensor& scores = ctx.input(0);
    const Tensor& mask = ctx.input(1);
    scores.floats("scores");
    mask.floats("mask");
    const float divisor = ctx.attr_float("divisor", 1.0f);
    // Either input may be stretched to the other, so the output can be larger than the scores.
    const Shape shape = broadcast_shape(scores.shape, mask.shape);
    // The softmax below runs over the last axis, and shape.back() needs one to exist.
    if (shape.empty()) throw ctx.error("the scores must have at least one dimension");
    TensorPtr out = ctx.float_output_like_first_input(shape);
    const float* ps = scores.f.data();
    const float* pm = mask.f.data();
    float* po = out->f.data();
    const int64_t grain = std::max<int64_t>(1, (int64_t{1} << 14) / std::max<int64_t>(shape.back(), 1));
    // Shares are whole output rows, so the same thread fills a row and then normalises it.
    parallel_for(row_count(shape), grain, [&](int64_t first, int64_t last) {
        for_each_row_in<2>(shape, {&scores.shape, &mask.shape}, first, last,
                           [&](int64_t start, const auto& offsets, const auto& strides, int64_t length) {
                               float* row = po + start;
                               const float* s = ps + offsets[0];
                               const float* m = pm + offsets[1];
                               // Divided, then added, as the unfused steps do;
                               // contiguous rows (the usual case) in vector lanes.
                               if (strides[0] == 1 && strides[1] == 1)
                                   divide_add_array(s, divisor, m, row, static_cast<size_t>(length));
                               else
                                   for (int64_t j = 0; j < length; ++j)
                                       row[j] = s[j * strides[0]] / divisor + m[j * strides[1]];
                           });
        // Runs in place, once all the rows of this share hold their masked scores; the rows lie
        // next to each other from first * length on.
        const int64_t length = shape.back();
        softmax_rows(po + first * length, po + first * length, static_cast<size_t>(last - first),
                     static_cast<size_t>(length));
    });
    return {out};
}

std::vector<TensorPtr> kernel_layer_normalization(NodeContext& ctx) {
    const Tensor& x = ctx.input(0);
    x.floats("X");
    const int64_t axis = normalize_axis(ctx.attr_int("axis", -1), x.rank(), "LayerNormalization");
    const double epsilon = ctx.attr_float("epsilon", 1e-5f);
    const auto [outer, inner] = split_at(x.shape, axis);
    const Shape normalized(x.shape.begin() + axis, x.shape.end());
    // Expanded once, before the threads start, so that the row loop can index scale and bias
    // directly by j and the workers only read them.
    const std::vector<float> scale = expand_to(ctx, ctx.input(1), normalized, inner);
    const std::vector<float> bias =
        ctx.has_input(2) ? expand_to(ctx, ctx.input(2), normalized, inner) : std::vector<float>(inner, 0.0f);

    // One statistic per normalised row: {2, 5, 8} with axis 2 gives {2, 5, 1}, ten values,
    // matching `outer`, so the row number indexes them directly.
    Shape stat_shape(x.shape);
    for (int64_t d = axis; d < x.rank(); ++d) stat_shape[d] = 1;
    Tensor mean_out = Tensor::zeros(DType::Float, stat_shape);
    Tensor inv_std_out = Tensor::zeros(DType::Float, stat_shape);
    TensorPtr y = ctx.float_output_like_first_input(x.shape);
    const int64_t grain = std::max<int64_t>(1, (int64_t{1} << 14) / std::max<int64_t>(inner, 1));
    parallel_for(outer, grain, [&](int64_t first, int64_t last) {
        for (int64_t o = first; o < last; ++o) {
            const float* row = x.f.data() + o * inner;
            // Two passes over the row, as the squared deviations need the finished mean. An empty
            // row gets 0 for both instead of a division by zero.
            const double mean = inner ? row_sum(row, inner, false, 0.0) / static_cast<double>(inner) : 0.0;
            // The sum is divided by the full count, not by one less.
            const double variance = inner ? row_sum(row, inner, true, mean) / static_cast<double>(inner) : 0.0;
            // Epsilon sits inside the root and keeps a constant row finite: with variance 0 and
            // the default 1e-5 the factor is about 316.
            const auto inv_std = static_cast<float>(1.0 / std::sqrt(variance + epsilon));
            const auto mean_f = static_cast<float>(mean);
            float* dst = y->f.data() + o * inner;
            int64_t j = 0;
            for (; j + static_cast<int64_t>(kLanes) <= inner; j += kLanes)
                store_lanes(dst + j, (load_lanes(row + j) - mean_f) * inv_std * load_lanes(scale.data() + j) +
                                         load_lanes(bias.data() + j));
            // Finishes what does not fill a whole set of lanes. It must keep the same formula as
            // the loop above, or the end of a row would be normalised differently from its start.
            for (; j < inner; ++j) dst[j] = (row[j] - mean_f) * inv_std * scale[j] + bias[j];
            // Row o belongs to one share only, so these writes need no lock.
            mean_out.f[o] = mean_f;
            inv_std_out.f[o] = inv_std;
        }
    });
    return {y, make_tensor(std::move(mean_out)), make_tensor(std::move(inv_std_out))};
}

}  // namespace quillfen::onnx
