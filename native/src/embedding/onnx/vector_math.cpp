#include "embedding/onnx/vector_math.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "embedding/onnx/lanes.hpp"
#include "embedding/onnx/vector_math_variants.hpp"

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

inline Wide splat_wide(float v) { return Wide{} + v; }

inline Wide clamp(Wide x, float lo, float hi) {
    x = x < lo ? splat_wide(lo) : x;
    return x > hi ? splat_wide(hi) : x;
}

// Cephes' single-precision exp: e^x = 2^n * e^r with |r| <= ln(2)/2.
inline Wide exp_lanes(Wide x) {
    x = clamp(x, -87.3f, 88.7f);
    // Round to nearest by adding and removing 1.5 * 2^23.
    const Wide n = (x * 1.44269504088896341f + 12582912.0f) - 12582912.0f;
    Wide r = x - n * 0.693359375f;
    r = r - n * -2.12194440e-4f;
    Wide p = splat_wide(1.9875691500e-4f);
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
    Wide p = splat_wide(1.061405429f);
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

bool sixteen_lanes() { return __builtin_cpu_supports("avx512f"); }

}  // namespace

// The loader calls the function that picks a clone while it relocates the
// program, before ThreadSanitizer's runtime is up; instrumented, that call
// crashes the program at load. Under ThreadSanitizer the default clone alone
// is built.
#if defined(__SANITIZE_THREAD__)
#define QUILLFEN_AVX2_CLONE
#else
#define QUILLFEN_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#endif

namespace narrow {

QUILLFEN_AVX2_CLONE void exp_array(const float* in, float* out, size_t n) {
    map_wide(in, out, n, [](Wide v) { return exp_lanes(v); });
}

QUILLFEN_AVX2_CLONE void erf_array(const float* in, float* out, size_t n) {
    map_wide(in, out, n, [](Wide v) { return erf_lanes(v); });
}

void gelu_array(const float* in, float* out, size_t n, float divisor) {
    // erf(x / divisor) goes through a small buffer, block by block, as `in`
    // and `out` may be the same array.
    constexpr size_t kBlock = 256;
    float scaled[kBlock];
    for (size_t start = 0; start < n; start += kBlock) {
        const size_t len = std::min(kBlock, n - start);
        map_lanes(in + start, scaled, len, [divisor](Lanes v) { return v / divisor; });
        erf_array(scaled, scaled, len);
        for (size_t j = 0; j < len; ++j) out[start + j] = in[start + j] * (scaled[j] + 1.0f) * 0.5f;
    }
}

void divide_add_array(const float* a, float divisor, const float* b, float* out, size_t n) {
    size_t j = 0;
    for (; j + kLanes <= n; j += kLanes) store_lanes(out + j, load_lanes(a + j) / divisor + load_lanes(b + j));
    for (; j < n; ++j) out[j] = a[j] / divisor + b[j];
}

void softmax_row(const float* in, float* out, size_t n) {
    Lanes max_lanes = splat(-INFINITY);
    size_t j = 0;
    for (; j + kLanes <= n; j += kLanes) {
        const Lanes v = load_lanes(in + j);
        max_lanes = v > max_lanes ? v : max_lanes;
    }
    float max = std::max(std::max(max_lanes[0], max_lanes[1]), std::max(max_lanes[2], max_lanes[3]));
    for (; j < n; ++j) max = std::max(max, in[j]);
    map_lanes(in, out, n, [max](Lanes v) { return v - max; });
    exp_array(out, out, n);
    Lanes sum_lanes{};
    for (j = 0; j + kLanes <= n; j += kLanes) sum_lanes += load_lanes(out + j);
    double sum = (double(sum_lanes[0]) + sum_lanes[1]) + (double(sum_lanes[2]) + sum_lanes[3]);
    for (; j < n; ++j) sum += out[j];
    const auto scale = static_cast<float>(1.0 / sum);
    map_lanes(out, out, n, [scale](Lanes v) { return v * scale; });
}

void softmax_rows(const float* in, float* out, size_t count, size_t n) {
    for (size_t r = 0; r < count; ++r) softmax_row(in + r * n, out + r * n, n);
}

}  // namespace narrow

void exp_array(const float* in, float* out, size_t n) {
    sixteen_lanes() ? avx512::exp_array(in, out, n) : narrow::exp_array(in, out, n);
}

void erf_array(const float* in, float* out, size_t n) {
    sixteen_lanes() ? avx512::erf_array(in, out, n) : narrow::erf_array(in, out, n);
}

void gelu_array(const float* in, float* out, size_t n, float divisor) {
    sixteen_lanes() ? avx512::gelu_array(in, out, n, divisor) : narrow::gelu_array(in, out, n, divisor);
}

void divide_add_array(const float* a, float divisor, const float* b, float* out, size_t n) {
    sixteen_lanes() ? avx512::divide_add_array(a, divisor, b, out, n) : narrow::divide_add_array(a, divisor, b, out, n);
}

void softmax_rows(const float* in, float* out, size_t count, size_t n) {
    sixteen_lanes() ? avx512::softmax_rows(in, out, count, n) : narrow::softmax_rows(in, out, count, n);
}

}  // namespace quillfen::onnx
