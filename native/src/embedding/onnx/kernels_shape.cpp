// Operators that compute or change shapes; they move data only when a view
// cannot be taken over.

#include <algorithm>
#include <cmath>

#include "embedding/onnx/kernel.hpp"
#include "embedding/onnx/kernels.hpp"

namespace quillfen::onnx {

namespace {

// Input 0 with a new shape of the same element count, without copying when
// the input is not shared.
TensorPtr with_shape(const NodeContext& ctx, Shape shape) {
    // Only the shape label changes and the elements stay in place, so the counts must agree: {2,
    // 3} may become {3, 2} or {6}, but not {4}.
    if (element_count(shape) != static_cast<int64_t>(ctx.input(0).size()))
        throw ctx.error("cannot give " + shape_text(ctx.input(0).shape) + " the shape " + shape_text(shape));
    // A null result means the tensor has other holders, whose shape must not change, so a copy is
    // relabelled instead. In the other case the input itself is relabelled, so callers must have
    // finished reading its old shape.
    TensorPtr out = ctx.exclusive_input(0);
    if (!out) out = make_tensor(ctx.input(0));
    out->shape = std::move(shape);
    return out;
}

// Negative axes are resolved before sorting, so that two spellings of one axis meet as neighbours:
// at rank 3, {2, -1} becomes {2, 2} and is refused, while {-1, 0} becomes {0, 2}. Callers rely on
// the ascending order.
std::vector<int64_t> sorted_axes(const NodeContext& ctx, std::vector<int64_t> axes, int64_t rank) {
    for (auto& axis : axes) axis = normalize_axis(axis, rank, ctx.op().c_str());
    std::sort(axes.begin(), axes.end());
    if (std::adjacent_find(axes.begin(), axes.end()) != axes.end()) throw ctx.error("repeated axis");
    return axes;
}

}  // namespace

// Output and input are the same tensor afterwards, so a later kernel may find it shared and have
// to copy before changing it.
std::vector<TensorPtr> kernel_identity(NodeContext& ctx) { return {ctx.input_ptr(0)}; }

std::vector<TensorPtr> kernel_shape(NodeContext& ctx) {
    const Shape& shape = ctx.input(0).shape;
    const auto rank = static_cast<int64_t>(shape.size());
    // Negative positions count from the end, and whatever is still outside is pulled to the
    // nearest bound. At rank 4, -2 gives 2, 10 gives 4, and -9 gives first -5, then 0.
    auto clamp = [rank](int64_t v) { return std::clamp(v < 0 ? v + rank : v, int64_t{0}, rank); };
    const int64_t start = clamp(ctx.attr_int("start", 0));
    const int64_t end = clamp(ctx.attr_int("end", rank));
    std::vector<int64_t> dims;
    // An empty or reversed range is no error; it yields a one-dimensional tensor of length 0.
    if (end > start) dims.assign(shape.begin() + start, shape.begin() + end);
    // Read before dims is moved from, since the order in which call arguments are evaluated is not
    // fixed.
    const auto n = static_cast<int64_t>(dims.size());
    return {make_tensor(Tensor::of_ints({n}, std::move(dims)))};
}

// The first attribute found in this order wins. The tensor form is copied because the attribute
// belongs to the plan and is needed again by the next run.
std::vector<TensorPtr> kernel_constant(NodeContext& ctx) {
    if (const Tensor* value = ctx.attr_tensor("value")) return {make_tensor(*value)};
    if (ctx.has_attr("value_float")) return {make_tensor(Tensor::of_floats({}, {ctx.attr_float("value_float", 0)}))};
    if (ctx.has_attr("value_int")) return {make_tensor(Tensor::of_ints({}, {ctx.attr_int("value_int", 0)}))};
    // The list forms give one dimension of the list's length, unlike the single values above,
    // whose empty shape makes them scalars.
    if (auto floats = ctx.attr_floats("value_floats")) {
        const auto n = static_cast<int64_t>(floats->size());
        return {make_tensor(Tensor::of_floats({n}, std::move(*floats)))};
    }
    if (auto ints = ctx.attr_ints("value_ints")) {
        const auto n = static_cast<int64_t>(ints->size());
        return {make_tensor(Tensor::of_ints({n}, std::move(*ints)))};
    }
    throw ctx.error("no supported value attribute");
}

// The optional one-element value sets both the element type and the fill; without it the result is
// float zeros.
std::vector<TensorPtr> kernel_constant_of_shape(NodeContext& ctx) {
    const auto& dims = ctx.input(0).ints("shape");
    const Tensor* value = ctx.attr_tensor("value");
    if (value && value->size() != 1) throw ctx.error("value must hold one element");
    Tensor out = Tensor::zeros(value ? value->dtype : DType::Float, Shape(dims.begin(), dims.end()));
    // The visitor receives a zero of the element type only so that the lambda can recover that
    // type with decltype.
    if (value)
        visit_dtype(value->dtype, [&](auto zero) {
            using T = decltype(zero);
            std::fill(values<T>(out).begin(), values<T>(out).end(), values<T>(*value)[0]);
        });
    return {make_tensor(std::move(out))};
}

// Axes count in the output's shape, so they are normalised against the larger rank. Input {3, 4}
// with axes {0, -1} has output rank 4 and sorted axes {0, 3}, which gives {1, 3, 4, 1}.
std::vector<TensorPtr> kernel_unsqueeze(NodeContext& ctx) {
    const auto axes_given = ctx.axes(1);
    if (!axes_given) throw ctx.error("axes are required");
    const Shape& in = ctx.input(0).shape;
    const auto rank = static_cast<int64_t>(in.size() + axes_given->size());
    const auto axes = sorted_axes(ctx, *axes_given, rank);
    Shape out;
    size_t next_in = 0, next_axis = 0;
    // Because the axes are distinct and in range, the else branch runs exactly once per input
    // dimension and next_in cannot pass the end.
    for (int64_t d = 0; d < rank; ++d) {
        if (next_axis < axes.size() && axes[next_axis] == d) {
            out.push_back(1);
            ++next_axis;
        } else {
            out.push_back(in[next_in++]);
        }
    }
    return {with_shape(ctx, std::move(out))};
}

std::vector<TensorPtr> kernel_squeeze(NodeContext& ctx) {
    const Shape& in = ctx.input(0).shape;
    const auto rank = static_cast<int64_t>(in.size());
    const auto axes_given = ctx.axes(1);
    std::vector<int64_t> axes;
    if (axes_given) {
        axes = sorted_axes(ctx, *axes_given, rank);
        // Removing a dimension other than 1 would change the element count, so it is refused here
        // with the axis named.
        for (int64_t axis : axes)
            if (in[axis] != 1) throw ctx.error("cannot squeeze axis " + std::to_string(axis) + " of " + shape_text(in));
    } else {
        for (int64_t d = 0; d < rank; ++d)
            if (in[d] == 1) axes.push_back(d);
    }
    Shape out;
    // The binary search needs ascending axes, which both branches above supply. Dropping all the
    // ones turns {1, 3, 1} into {3}.
    for (int64_t d = 0; d < rank; ++d)
        if (!std::binary_search(axes.begin(), axes.end(), d)) out.push_back(in[d]);
    return {with_shape(ctx, std::move(out))};
}

// Resolves the special target values 0 and -1, then leaves the final count check to with_shape.
// Input {2, 3, 4} with target {0, -1} copies the 2, infers 24 / 2 = 12 and gives {2, 12}.
std::vector<TensorPtr> kernel_reshape(NodeContext& ctx) {
    const Shape& in = ctx.input(0).shape;
    const auto& target = ctx.input(1).ints("shape");
    const bool allow_zero = ctx.attr_int("allowzero", 0) != 0;
    Shape out(target.begin(), target.end());
    int64_t inferred = -1;
    int64_t known = 1;
    for (size_t d = 0; d < out.size(); ++d) {
        if (out[d] == 0 && !allow_zero) {
            if (d >= in.size()) throw ctx.error("0 in the target shape has no input dimension to copy");
            out[d] = in[d];
        }
        // The open dimension stays out of the known product, which must cover only the sizes
        // already settled.
        if (out[d] == -1) {
            if (inferred >= 0) throw ctx.error("more than one -1 in the target shape");
            inferred = static_cast<int64_t>(d);
            continue;
        }
        if (out[d] < 0) throw ctx.error("invalid target dimension " + std::to_string(out[d]));
        known = element_count({known, out[d]});
    }
    if (inferred >= 0) {
        const auto total = static_cast<int64_t>(ctx.input(0).size());
        // The zero test comes first because the remainder by zero is undefined; with a known size
        // of 0, no single value could be inferred anyway.
        if (known == 0 || total % known != 0)
            throw ctx.error("cannot infer -1 when reshaping " + shape_text(in) + " to " + shape_text(Shape(target.begin(), target.end())));
        out[inferred] = total / known;
    }
    return {with_shape(ctx, std::move(out))};
}

std::vector<TensorPtr> kernel_concat(NodeContext& ctx) {
    const Tensor& first = ctx.input(0);
    const int64_t axis = normalize_axis(ctx.attr_int("axis", 0), first.rank(), "Concat");
    Shape shape = first.shape;
    // The joined axis starts at 0 because the loop below adds the first input's length along with
    // the others.
    shape[axis] = 0;
    for (size_t k = 0; k < ctx.input_count(); ++k) {
        const Tensor& in = ctx.input(k);
        if (in.dtype != first.dtype || in.rank() != first.rank()) throw ctx.error("inputs differ in type or rank");
        for (int64_t d = 0; d < first.rank(); ++d)
            if (d != axis && in.shape[d] != first.shape[d])
                throw ctx.error("shapes " + shape_text(first.shape) + " and " + shape_text(in.shape) + " do not join");
        shape[axis] += in.shape[axis];
    }
    Tensor out = Tensor::zeros(first.dtype, shape);
    // Outer counts the blocks before the axis and inner the elements per step along it. Joining
    // {2, 3} and {2, 5} on axis 1 gives outer 2, inner 1 and output rows of 8; the second input's
    // rows of 5 land at offsets 3 and 11.
    int64_t outer = 1, inner = 1;
    for (int64_t d = 0; d < axis; ++d) outer *= shape[d];
    for (int64_t d = axis + 1; d < first.rank(); ++d) inner *= shape[d];
    visit_dtype(first.dtype, [&](auto zero) {
        using T = decltype(zero);
        T* dst = values<T>(out).data();
        const int64_t out_row = shape[axis] * inner;
        int64_t column = 0;
        for (size_t k = 0; k < ctx.input_count(); ++k) {
            const Tensor& in = ctx.input(k);
            const T* src = values<T>(in).data();
            const int64_t row = in.shape[axis] * inner;
            for (int64_t o = 0; o < outer; ++o) std::copy(src + o * row, src + (o + 1) * row, dst + o * out_row + column);
            column += row;
        }
    });
    return {make_tensor(std::move(out))};
}

std::vector<TensorPtr> kernel_range(NodeContext& ctx) {
    const Tensor& start = ctx.input(0);
    const Tensor& limit = ctx.input(1);
    const Tensor& delta = ctx.input(2);
    if (start.size() != 1 || limit.size() != 1 || delta.size() != 1) throw ctx.error("inputs must be scalars");
    if (start.dtype != limit.dtype || start.dtype != delta.dtype) throw ctx.error("input types differ");
    if (start.dtype == DType::Float) {
        const float s = start.f[0], l = limit.f[0], d = delta.f[0];
        // Counted in double and rounded up so that the limit stays excluded: 0 to 1 by 0.3 gives
        // 3.33, hence 4 values. A zero delta makes this infinite or NaN, which the next line
        // refuses.
        const double steps = std::ceil((double(l) - double(s)) / double(d));
        if (d == 0 || !std::isfinite(steps)) throw ctx.error("invalid range");
        // Must precede the conversion to an integer, which is undefined for values that do not
        // fit.
        if (steps > double(max_elements())) throw ctx.error("range is too long");
        const auto n = static_cast<int64_t>(std::max(0.0, steps));
        std::vector<float> out(static_cast<size_t>(n));
        // Each value comes from its index, not from a running sum, so rounding errors do not pile
        // up.
        for (int64_t k = 0; k < n; ++k) out[k] = s + static_cast<float>(k) * d;
        return {make_tensor(Tensor::of_floats({n}, std::move(out)))};
    }
    const auto s = start.ints("start")[0], l = limit.ints("limit")[0], d = delta.ints("delta")[0];
    if (d == 0) throw ctx.error("delta must not be zero");
    // The subtraction is done in long double because limit minus start can overflow int64_t. From
    // 10 to 0 by -3 gives 3.33, hence the 4 values 10, 7, 4, 1; a delta pointing away from the
    // limit gives a negative count, which becomes an empty result.
    const long double steps = std::ceil((static_cast<long double>(l) - s) / d);
    if (steps > max_elements()) throw ctx.error("range is too long");
    const auto n = static_cast<int64_t>(std::max<long double>(0, steps));
    std::vector<int64_t> out(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) out[k] = s + k * d;
    return {make_tensor(Tensor::of_ints({n}, std::move(out)))};
}

}  // namespace quillfen::onnx
