// Element-wise operators with numpy broadcasting. Results are written into an
// input's buffer when the executor has handed over its last reference.

#include <cmath>
#include <limits>
#include <type_traits>

#include "embedding/onnx/broadcast.hpp"
#include "embedding/onnx/kernel.hpp"
#include "embedding/onnx/kernels.hpp"
#include "embedding/onnx/lanes.hpp"
#include "embedding/onnx/tensor_proto.hpp"
#include "embedding/onnx/thread_pool.hpp"
#include "embedding/onnx/vector_math.hpp"

namespace quillfen::onnx {

namespace {

// Element-wise work smaller than this stays on one thread.
constexpr int64_t kElementGrain = int64_t{1} << 15;

// Whatever is neither float nor int64_t counts as bool, whose elements are held as uint8_t.
template <typename T>
constexpr DType dtype_of() {
    if constexpr (std::is_same_v<T, float>) return DType::Float;
    else if constexpr (std::is_same_v<T, int64_t>) return DType::Int64;
    else return DType::Bool;
}

// ro[j] = op(ra[j * sa], rb[j * sb]) for j < len. Float rows that are
// contiguous or a repeated value (a bias row, a per-row statistic, a scalar)
// run four lanes at a time.
template <typename In, typename Out, typename Op>
void binary_row(const In* ra, int64_t sa, const In* rb, int64_t sb, Out* ro, int64_t len, Op op) {
    // Shared by both loops: the lane loop leaves j at the first element it did not reach. With len
    // 10 it writes 0 to 7 and the scalar loop writes 8 and 9.
    int64_t j = 0;
    // Only an op that also accepts Lanes gets here. The lambdas with auto parameters do; those
    // that take float, such as the std::pow ones, run wholly in the scalar loop.
    if constexpr (std::is_same_v<In, float> && std::is_same_v<Out, float> && std::is_invocable_r_v<Lanes, Op, Lanes, Lanes>) {
        if ((sa == 0 || sa == 1) && (sb == 0 || sb == 1)) {
            // Element 0 of both rows is read whatever their steps, so neither row may be empty.
            const Lanes xs = splat(ra[0]), ys = splat(rb[0]);
            for (; j + static_cast<int64_t>(kLanes) <= len; j += kLanes)
                store_lanes(ro + j, op(sa ? load_lanes(ra + j) : xs, sb ? load_lanes(rb + j) : ys));
        }
    }
    for (; j < len; ++j) ro[j] = op(ra[j * sa], rb[j * sb]);
}

// Computes a op b into an input's buffer or another one. Writing in place works because an input
// of the output's shape is not broadcast: element k is needed for result k alone and is read
// before it is overwritten.
template <typename In, typename Out, typename Op>
TensorPtr apply_binary(const NodeContext& ctx, const Tensor& a, const Tensor& b, Op op) {
    const Shape shape = broadcast_shape(a.shape, b.shape);
    constexpr DType out_type = dtype_of<Out>();
    TensorPtr out;
    if constexpr (std::is_same_v<In, Out>) {
        // This asks for the node's inputs, not for a and b. They differ when kernel_pow passes a
        // converted exponent; input 1 is then Int64 and fails the type check.
        out = ctx.reusable_input(0, out_type, shape);
        if (!out) out = ctx.reusable_input(1, out_type, shape);
    }
    // A float buffer may hold old values, so the loops below have to write every element.
    if (!out) out = out_type == DType::Float ? ctx.overwritten_output(shape) : make_tensor(Tensor::zeros(out_type, shape));
    const In* pa = values<In>(a).data();
    const In* pb = values<In>(b).data();
    Out* po = values<Out>(*out).data();
    const auto n = static_cast<int64_t>(out->size());
    // Float arithmetic cannot fail, so it may be shared out among threads;
    // integer division can, and stays on the calling thread.
    constexpr bool shareable = std::is_same_v<In, float>;
    auto split = [&](int64_t items, int64_t grain, const std::function<void(int64_t, int64_t)>& fn) {
        if (shareable) parallel_for(items, grain, fn);
        else fn(0, items);
    };
    // Here the output can be cut at any element, without regard to rows. The check on a.shape
    // matters: a of [3] with b of [1, 1] gives [1, 3], which is left to the row path. A step of 0
    // keeps each share on b's single value.
    if (a.shape == b.shape || (b.size() == 1 && a.shape == shape)) {
        const int64_t b_step = a.shape == b.shape ? 1 : 0;
        split(n, kElementGrain, [&](int64_t first, int64_t last) {
            binary_row(pa + first, 1, pb + first * b_step, b_step, po + first, last - first, op);
        });
    } else {
        // The grain is turned from elements into rows: rows of 384 give 32768 / 384 = 85. The
        // inner max avoids dividing by zero when the last dimension is 0, the outer one keeps the
        // grain at 1 for very long rows.
        const int64_t inner = shape.empty() ? 1 : std::max<int64_t>(shape.back(), 1);
        split(row_count(shape), std::max<int64_t>(1, kElementGrain / inner), [&](int64_t first, int64_t last) {
            for_each_row_in<2>(shape, {&a.shape, &b.shape}, first, last,
                               [&](int64_t start, const auto& offs, const auto& strides, int64_t len) {
                                   binary_row(pa + offs[0], strides[0], pb + offs[1], strides[1], po + start, len, op);
                               });
        });
    }
    return out;
}

// Signed integer arithmetic wraps (as the two's-complement hardware does)
// rather than being undefined on overflow.
int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

// Truncates towards zero, so -7 / 2 gives -3. The smallest value divided by -1 would be 2^63,
// which int64_t cannot hold; returning x is the wrapped result and avoids undefined behaviour.
int64_t int_div(const NodeContext& ctx, int64_t x, int64_t y) {
    if (y == 0) throw ctx.error("integer division by zero");
    if (x == std::numeric_limits<int64_t>::min() && y == -1) return x;
    return x / y;
}

// Both inputs must already have the same type, as nothing is converted here. The two operations
// are separate because float_op must also work on lanes, while int_op has to wrap or throw.
template <typename FloatOp, typename IntOp>
std::vector<TensorPtr> arithmetic(NodeContext& ctx, FloatOp float_op, IntOp int_op) {
    const Tensor& a = ctx.input(0);
    const Tensor& b = ctx.input(1);
    if (a.dtype != b.dtype)
        throw ctx.error(std::string("input types differ (") + dtype_name(a.dtype) + " and " + dtype_name(b.dtype) + ")");
    if (a.dtype == DType::Float) return {apply_binary<float, float>(ctx, a, b, float_op)};
    if (a.dtype == DType::Int64) return {apply_binary<int64_t, int64_t>(ctx, a, b, int_op)};
    throw ctx.error("bool inputs are not supported");
}

// Runs on the calling thread, one element at a time. px and po may point to the same buffer, which
// is why op sees only the element being replaced.
template <typename Op>
std::vector<TensorPtr> unary_float(NodeContext& ctx, Op op) {
    const Tensor& x = ctx.input(0);
    x.floats("input");
    TensorPtr out = ctx.float_output_like_first_input(x.shape);
    const float* px = x.f.data();
    float* po = out->f.data();
    for (size_t k = 0, n = x.f.size(); k < n; ++k) po[k] = op(px[k]);
    return {out};
}

// Converting NaN or an out-of-range float is undefined in C++, so those cases are settled first.
// The limit rounds to exactly 2^63 as a float, and the next float below it still fits in int64_t.
int64_t float_to_int(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2233720e18f) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

}  // namespace

std::vector<TensorPtr> kernel_add(NodeContext& ctx) {
    return arithmetic(ctx, [](auto x, auto y) { return x + y; },
                      [](int64_t x, int64_t y) { return wrap(uint64_t(x) + uint64_t(y)); });
}

std::vector<TensorPtr> kernel_sub(NodeContext& ctx) {
    return arithmetic(ctx, [](auto x, auto y) { return x - y; },
                      [](int64_t x, int64_t y) { return wrap(uint64_t(x) - uint64_t(y)); });
}

// The low 64 bits of a product are the same for signed and unsigned factors, so wrapping holds for
// negative values too.
std::vector<TensorPtr> kernel_mul(NodeContext& ctx) {
    return arithmetic(ctx, [](auto x, auto y) { return x * y; },
                      [](int64_t x, int64_t y) { return wrap(uint64_t(x) * uint64_t(y)); });
}

// Only the integer form throws on a zero divisor; float division gives infinity or NaN.
std::vector<TensorPtr> kernel_div(NodeContext& ctx) {
    return arithmetic(ctx, [](auto x, auto y) { return x / y; },
                      [&ctx](int64_t x, int64_t y) { return int_div(ctx, x, y); });
}

std::vector<TensorPtr> kernel_pow(NodeContext& ctx) {
    const Tensor& base = ctx.input(0);
    const Tensor& exponent = ctx.input(1);
    base.floats("base");
    if (exponent.dtype == DType::Int64) {
        // From 2^24 upwards not every integer has a float of its own: an exponent of 16777217
        // becomes 16777216.
        Tensor as_float = Tensor::zeros(DType::Float, exponent.shape);
        for (size_t k = 0; k < exponent.i.size(); ++k) as_float.f[k] = static_cast<float>(exponent.i[k]);
        return {apply_binary<float, float>(ctx, base, as_float, [](float x, float y) { return std::pow(x, y); })};
    }
    exponent.floats("exponent");
    // Squaring by x * x can run in lanes, which std::pow cannot. The exponent's value is ignored
    // but its shape still takes part in broadcasting, so it is passed on.
    if (exponent.f.size() == 1 && exponent.f[0] == 2.0f)
        return {apply_binary<float, float>(ctx, base, exponent, [](auto x, auto) { return x * x; })};
    return {apply_binary<float, float>(ctx, base, exponent, [](float x, float y) { return std::pow(x, y); })};
}

std::vector<TensorPtr> kernel_equal(NodeContext& ctx) {
    const Tensor& a = ctx.input(0);
    const Tensor& b = ctx.input(1);
    if (a.dtype != b.dtype) throw ctx.error("input types differ");
    // The zero that visit_dtype passes serves only to carry the element type. NaN compares unequal
    // to itself and gives 0.
    return {visit_dtype(a.dtype, [&](auto zero) {
        using T = decltype(zero);
        return apply_binary<T, uint8_t>(ctx, a, b, [](T x, T y) -> uint8_t { return x == y; });
    })};
}

std::vector<TensorPtr> kernel_where(NodeContext& ctx) {
    const Tensor& cond = ctx.input(0);
    const Tensor& x = ctx.input(1);
    const Tensor& y = ctx.input(2);
    if (cond.dtype != DType::Bool) throw ctx.error("condition must be bool");
    if (x.dtype != y.dtype) throw ctx.error("value types differ");
    const Shape shape = broadcast_shape(broadcast_shape(cond.shape, x.shape), y.shape);
    // A new buffer each time, so no input is overwritten while its values can still be chosen.
    TensorPtr out = make_tensor(Tensor::zeros(x.dtype, shape));
    visit_dtype(x.dtype, [&](auto zero) {
        using T = decltype(zero);
        const uint8_t* pc = cond.b.data();
        const T* px = values<T>(x).data();
        const T* py = values<T>(y).data();
        T* po = values<T>(*out).data();
        // A stride is 0 where an input is repeated along the last axis. With cond of [2, 1] and x
        // of [2, 3], one condition picks the whole row.
        for_each_row<3>(shape, {&cond.shape, &x.shape, &y.shape},
                        [&](int64_t start, const auto& offs, const auto& strides, int64_t len) {
                            for (int64_t j = 0; j < len; ++j)
                                po[start + j] = pc[offs[0] + j * strides[0]] ? px[offs[1] + j * strides[1]]
                                                                             : py[offs[2] + j * strides[2]];
                        });
    });
    return {out};
}

std::vector<TensorPtr> kernel_sqrt(NodeContext& ctx) {
    return unary_float(ctx, [](float v) { return std::sqrt(v); });
}

// The output may be x's own buffer, so erf_array has to work with source and destination equal.
std::vector<TensorPtr> kernel_erf(NodeContext& ctx) {
    const Tensor& x = ctx.input(0);
    x.floats("input");
    TensorPtr out = ctx.float_output_like_first_input(x.shape);
    const float* px = x.f.data();
    float* po = out->f.data();
    parallel_for(static_cast<int64_t>(x.f.size()), kElementGrain, [&](int64_t first, int64_t last) {
        erf_array(px + first, po + first, static_cast<size_t>(last - first));
    });
    return {out};
}

std::vector<TensorPtr> kernel_tanh(NodeContext& ctx) {
    return unary_float(ctx, [](float v) { return std::tanh(v); });
}

std::vector<TensorPtr> kernel_cast(NodeContext& ctx) {
    const TensorPtr& in = ctx.input_ptr(0);
    const DType to = [&] {
        try {
            return dtype_from_onnx(static_cast<int32_t>(ctx.attr_int("to", 0)), "target type");
        } catch (const EvalError& e) {
            // Thrown again through the context so that the text names the operator.
            throw ctx.error(e.what());
        }
    }();
    // Returns the input tensor itself, not a copy; the extra owner keeps exclusive_input from
    // handing it out while both are held.
    if (in->dtype == to) return {in};
    Tensor out = Tensor::zeros(to, in->shape);
    visit_dtype(in->dtype, [&](auto from_zero) {
        using From = decltype(from_zero);
        const auto& src = values<From>(*in);
        visit_dtype(to, [&](auto to_zero) {
            using To = decltype(to_zero);
            auto& dst = values<To>(out);
            for (size_t k = 0; k < src.size(); ++k) {
                // Compared with zero, not converted: a plain cast to uint8_t would turn 0.5 into
                // 0, while here it becomes 1.
                if constexpr (std::is_same_v<To, uint8_t>) dst[k] = src[k] != From{};
                else if constexpr (std::is_same_v<To, int64_t> && std::is_same_v<From, float>) dst[k] = float_to_int(src[k]);
                else dst[k] = static_cast<To>(src[k]);
            }
        });
    });
    return {make_tensor(std::move(out))};
}

std::vector<TensorPtr> kernel_expand(NodeContext& ctx) {
    const Tensor& in = ctx.input(0);
    // Broadcasting goes both ways, so a 1 in the requested shape keeps the input's dimension: [3,
    // 4] expanded to [3, 1] stays [3, 4] and is returned as it is.
    const Shape shape = broadcast_shape(in.shape, ctx.input(1).ints("shape"));
    if (shape == in.shape) return {ctx.input_ptr(0)};
    TensorPtr out = make_tensor(Tensor::zeros(in.dtype, shape));
    visit_dtype(in.dtype, [&](auto zero) {
        using T = decltype(zero);
        const T* pi = values<T>(in).data();
        T* po = values<T>(*out).data();
        // For [3, 1] expanded to [2, 3, 4], each output row has stride 0 and repeats one value
        // four times.
        for_each_row<1>(shape, {&in.shape}, [&](int64_t start, const auto& offs, const auto& strides, int64_t len) {
            for (int64_t j = 0; j < len; ++j) po[start + j] = pi[offs[0] + j * strides[0]];
        });
    });
    return {out};
}

}  // namespace quillfen::onnx
