#include "embedding/onnx/vector_math.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

// Returning vectors from the inlined helpers below is fine whatever the ABI
// would say about them.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quillfen::onnx {

namespace {

// Sixteen lanes (one AVX-512 register) where the processor has AVX-512F,
// otherwise eight: one AVX register where it has AVX2 (those functions are
// compiled twice and the better one chosen at load), two SSE registers
// otherwise. Each lane is computed on its own by the same operations, so the
// width changes nothing in the results.
using Wide = float __attribute__((vector_size(32)));
using Widest = float __attribute__((vector_size(64)));

// The integer lanes of the same width.
template <class V>
struct IntsFor;
template <>
struct IntsFor<Wide> {
    using type = int32_t __attribute__((vector_size(32)));
};
template <>
struct IntsFor<Widest> {
    using type = int32_t __attribute__((vector_size(64)));
};
template <class V>
using IntsOf = typename IntsFor<V>::type;

template <class V>
[[gnu::always_inline]] inline V splat(float v) {
    return V{} + v;
}

template <class V>
[[gnu::always_inline]] inline V clamp(V x, float lo, float hi) {
    x = x < lo ? splat<V>(lo) : x;
    return x > hi ? splat<V>(hi) : x;
}

// Cephes' single-precision exp: e^x = 2^n * e^r with |r| <= ln(2)/2.
template <class V>
[[gnu::always_inline]] inline V exp_lanes(V x) {
    x = clamp(x, -87.3f, 88.7f);
    // Round to nearest by adding and removing 1.5 * 2^23.
    const V n = (x * 1.44269504088896341f + 12582912.0f) - 12582912.0f;
    V r = x - n * 0.693359375f;
    r = r - n * -2.12194440e-4f;
    V p = splat<V>(1.9875691500e-4f);
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    p = p * r * r + r + 1.0f;
    const IntsOf<V> exponent = (__builtin_convertvector(n, IntsOf<V>) + 127) << 23;
    return p * std::bit_cast<V>(exponent);
}

// Abramowitz and Stegun 7.1.26 on |x|, with the sign of x put back.
template <class V>
[[gnu::always_inline]] inline V erf_lanes(V x) {
    const IntsOf<V> bits = std::bit_cast<IntsOf<V>>(x);
    const IntsOf<V> sign = bits & static_cast<int32_t>(0x80000000u);
    const IntsOf<V> magnitude_bits = bits & 0x7fffffff;
    const V a = std::bit_cast<V>(magnitude_bits);
    const V t = 1.0f / (1.0f + 0.3275911f * a);
    V p = splat<V>(1.061405429f);
    p = p * t - 1.453152027f;
    p = p * t + 1.421413741f;
    p = p * t - 0.284496736f;
    p = p * t + 0.254829592f;
    const V y = 1.0f - p * t * exp_lanes(-a * a);
    const IntsOf<V> signed_bits = std::bit_cast<IntsOf<V>>(y) | sign;
    return std::bit_cast<V>(signed_bits);
}

// What the array functions below compute for each lane.
enum class Op { exp_shifted, erf, gelu, scale };

template <Op op, class V>
[[gnu::always_inline]] inline V apply(V x, float arg) {
    if constexpr (op == Op::exp_shifted) {
        return exp_lanes(x - arg);
    } else if constexpr (op == Op::erf) {
        return erf_lanes(x);
    } else if constexpr (op == Op::gelu) {
        // x * (erf(x / divisor) + 1) * 0.5, in the order of the node chain it stands for.
        return x * (erf_lanes(x / arg) + 1.0f) * 0.5f;
    } else {
        return x * arg;
    }
}

template <Op op, class V>
[[gnu::always_inline]] inline void map_wide(const float* in, float* out, size_t n, float arg) {
    constexpr size_t lanes = sizeof(V) / sizeof(float);
    size_t k = 0;
    for (; k + lanes <= n; k += lanes) {
        V v;
        std::memcpy(&v, in + k, sizeof v);
        v = apply<op>(v, arg);
        std::memcpy(out + k, &v, sizeof v);
    }
    if (k < n) {
        V tail{};
        std::memcpy(&tail, in + k, (n - k) * sizeof(float));
        tail = apply<op>(tail, arg);
        std::memcpy(out + k, &tail, (n - k) * sizeof(float));
    }
}

// Every lane must give the same bits whatever the processor: a product and a
// sum stay two roundings, never one fused multiply-add (the processors with
// AVX-512F have them; AVX2 alone does not).
#define WIDEST __attribute__((target("avx512f"), optimize("fp-contract=off")))
#define WIDE __attribute__((target_clones("avx2", "default")))

WIDEST void exp_widest(const float* in, float* out, size_t n, float shift) {
    map_wide<Op::exp_shifted, Widest>(in, out, n, shift);
}
WIDE void exp_wide(const float* in, float* out, size_t n, float shift) {
    map_wide<Op::exp_shifted, Wide>(in, out, n, shift);
}
WIDEST void erf_widest(const float* in, float* out, size_t n) { map_wide<Op::erf, Widest>(in, out, n, 0.0f); }
WIDE void erf_wide(const float* in, float* out, size_t n) { map_wide<Op::erf, Wide>(in, out, n, 0.0f); }
WIDEST void gelu_widest(const float* in, float* out, size_t n, float divisor) {
    map_wide<Op::gelu, Widest>(in, out, n, divisor);
}
WIDE void gelu_wide(const float* in, float* out, size_t n, float divisor) {
    map_wide<Op::gelu, Wide>(in, out, n, divisor);
}
WIDEST void scale_widest(float* data, size_t n, float factor) { map_wide<Op::scale, Widest>(data, data, n, factor); }
WIDE void scale_wide(float* data, size_t n, float factor) { map_wide<Op::scale, Wide>(data, data, n, factor); }

bool has_widest() {
    static const bool supported = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"));
    return supported;
}

}  // namespace

void exp_shifted_array(const float* in, float* out, size_t n, float shift) {
    has_widest() ? exp_widest(in, out, n, shift) : exp_wide(in, out, n, shift);
}

void erf_array(const float* in, float* out, size_t n) { has_widest() ? erf_widest(in, out, n) : erf_wide(in, out, n); }

void gelu_array(const float* in, float* out, size_t n, float divisor) {
    has_widest() ? gelu_widest(in, out, n, divisor) : gelu_wide(in, out, n, divisor);
}

void scale_array(float* data, size_t n, float factor) {
    has_widest() ? scale_widest(data, n, factor) : scale_wide(data, n, factor);
}

}  // namespace quillfen::onnx
