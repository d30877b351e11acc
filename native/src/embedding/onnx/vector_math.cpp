#include "embedding/onnx/vector_math.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quillfen::onnx {

namespace {

// Eight lanes: one AVX register where the processor has AVX2 (the functions
// below are compiled twice and the better one chosen at load), two SSE
// registers otherwise. Returning such vectors from the inlined helpers is
// fine whatever the ABI would say about them.
#pragma GCC diagnostic ignored "-Wpsabi"
using Wide = float __attribute__((vector_size(32)));
using WideInts = int32_t __attribute__((vector_size(32)));
constexpr size_t kWide = 8;

inline Wide splat(float v) { return Wide{} + v; }

inline Wide clamp(Wide x, float lo, float hi) {
    x = x < lo ? splat(lo) : x;
    return x > hi ? splat(hi) : x;
}

// Cephes' single-precision exp: e^x = 2^n * e^r with |r| <= ln(2)/2.
inline Wide exp_lanes(Wide x) {
    x = clamp(x, -87.3f, 88.7f);
    // Round to nearest by adding and removing 1.5 * 2^23.
    const Wide n = (x * 1.44269504088896341f + 12582912.0f) - 12582912.0f;
    Wide r = x - n * 0.693359375f;
    r = r - n * -2.12194440e-4f;
    Wide p = splat(1.9875691500e-4f);
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    p = p * r * r + r + 1.0f;
    const WideInts exponent = (__builtin_convertvector(n, WideInts) + 127) << 23;
    return p * std::bit_cast<Wide>(exponent);
}

// Abramowitz and Stegun 7.1.26 on |x|, with the sign of x put back.
inline Wide erf_lanes(Wide x) {
    const WideInts bits = std::bit_cast<WideInts>(x);
    const WideInts sign = bits & static_cast<int32_t>(0x80000000u);
    const WideInts magnitude_bits = bits & 0x7fffffff;
    const Wide a = std::bit_cast<Wide>(magnitude_bits);
    const Wide t = 1.0f / (1.0f + 0.3275911f * a);
    Wide p = splat(1.061405429f);
    p = p * t - 1.453152027f;
    p = p * t + 1.421413741f;
    p = p * t - 0.284496736f;
    p = p * t + 0.254829592f;
    const Wide y = 1.0f - p * t * exp_lanes(-a * a);
    const WideInts signed_bits = std::bit_cast<WideInts>(y) | sign;
    return std::bit_cast<Wide>(signed_bits);
}

template <typename Fn>
inline void map_wide(const float* in, float* out, size_t n, Fn fn) {
    size_t k = 0;
    for (; k + kWide <= n; k += kWide) {
        Wide v;
        std::memcpy(&v, in + k, sizeof v);
        v = fn(v);
        std::memcpy(out + k, &v, sizeof v);
    }
    if (k < n) {
        Wide tail{};
        std::memcpy(&tail, in + k, (n - k) * sizeof(float));
        tail = fn(tail);
        std::memcpy(out + k, &tail, (n - k) * sizeof(float));
    }
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void exp_array(const float* in, float* out, size_t n) {
    map_wide(in, out, n, [](Wide v) { return exp_lanes(v); });
}

__attribute__((target_clones("avx2", "default"))) void erf_array(const float* in, float* out, size_t n) {
    map_wide(in, out, n, [](Wide v) { return erf_lanes(v); });
}

}  // namespace quillfen::onnx
