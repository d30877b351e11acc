#include "embedding/onnx/vector_math_variants.hpp"

// The intrinsics start some results from a deliberately undefined register,
// which GCC 12 reports as maybe uninitialised once inlined; the lambdas below
// return vectors between functions that all have AVX-512F, whatever the ABI
// would say about vectors in general.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wpsabi"
#include <immintrin.h>

#include <algorithm>
#include <cmath>

// Every lane runs exactly the operations of the eight-lane functions in
// vector_math.cpp, in the same order. The build compiles this file without
// fused multiply-adds (sources.cmake): a fused multiply-add rounds once where
// the other functions round twice, and the results would no longer be the
// same to the bit on every processor.

namespace quillfen::onnx::avx512 {

namespace {

#define QUILLFEN_AVX512 __attribute__((target("avx512f"), always_inline)) inline

using V = __m512;

QUILLFEN_AVX512 V splat(float v) { return _mm512_set1_ps(v); }
QUILLFEN_AVX512 V add(V a, V b) { return _mm512_add_ps(a, b); }
QUILLFEN_AVX512 V sub(V a, V b) { return _mm512_sub_ps(a, b); }
QUILLFEN_AVX512 V mul(V a, V b) { return _mm512_mul_ps(a, b); }

// The lanes of [k, k + 16) that lie below n.
QUILLFEN_AVX512 __mmask16 lanes_below(size_t k, size_t n) {
    return n - k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - k)) - 1);
}

QUILLFEN_AVX512 V exp_lanes(V x) {
    // max(lo, x) is x < lo ? lo : x, and min(hi, x) is x > hi ? hi : x, NaN kept.
    x = _mm512_max_ps(splat(-87.3f), x);
    x = _mm512_min_ps(splat(88.7f), x);
    const V n = sub(add(mul(x, splat(1.44269504088896341f)), splat(12582912.0f)), splat(12582912.0f));
    V r = sub(x, mul(n, splat(0.693359375f)));
    r = sub(r, mul(n, splat(-2.12194440e-4f)));
    V p = splat(1.9875691500e-4f);
    p = add(mul(p, r), splat(1.3981999507e-3f));
    p = add(mul(p, r), splat(8.3334519073e-3f));
    p = add(mul(p, r), splat(4.1665795894e-2f));
    p = add(mul(p, r), splat(1.6666665459e-1f));
    p = add(mul(p, r), splat(5.0000001201e-1f));
    p = add(add(mul(mul(p, r), r), r), splat(1.0f));
    const __m512i exponent = _mm512_slli_epi32(_mm512_add_epi32(_mm512_cvttps_epi32(n), _mm512_set1_epi32(127)), 23);
    return mul(p, _mm512_castsi512_ps(exponent));
}

QUILLFEN_AVX512 V erf_lanes(V x) {
    const __m512i bits = _mm512_castps_si512(x);
    const __m512i sign = _mm512_and_epi32(bits, _mm512_set1_epi32(static_cast<int>(0x80000000u)));
    const V a = _mm512_castsi512_ps(_mm512_and_epi32(bits, _mm512_set1_epi32(0x7fffffff)));
    const V t = _mm512_div_ps(splat(1.0f), add(splat(1.0f), mul(splat(0.3275911f), a)));
    V p = splat(1.061405429f);
    p = sub(mul(p, t), splat(1.453152027f));
    p = add(mul(p, t), splat(1.421413741f));
    p = sub(mul(p, t), splat(0.284496736f));
    p = add(mul(p, t), splat(0.254829592f));
    const V minus_a = _mm512_castsi512_ps(_mm512_xor_epi32(_mm512_castps_si512(a), _mm512_set1_epi32(static_cast<int>(0x80000000u))));
    const V y = sub(splat(1.0f), mul(mul(p, t), exp_lanes(mul(minus_a, a))));
    return _mm512_castsi512_ps(_mm512_or_epi32(_mm512_castps_si512(y), sign));
}

// out[k] = fn(in[k]) sixteen lanes at a time, the tail through masked loads
// and stores; in and out may be the same array.
template <typename Fn>
QUILLFEN_AVX512 void map(const float* in, float* out, size_t n, Fn fn) {
    for (size_t k = 0; k < n; k += 16) {
        const __mmask16 lanes = lanes_below(k, n);
        _mm512_mask_storeu_ps(out + k, lanes, fn(_mm512_maskz_loadu_ps(lanes, in + k)));
    }
}

}  // namespace

__attribute__((target("avx512f"))) void exp_array(const float* in, float* out, size_t n) {
    map(in, out, n, [](V v) __attribute__((target("avx512f"))) { return exp_lanes(v); });
}

__attribute__((target("avx512f"))) void erf_array(const float* in, float* out, size_t n) {
    map(in, out, n, [](V v) __attribute__((target("avx512f"))) { return erf_lanes(v); });
}

__attribute__((target("avx512f"))) void gelu_array(const float* in, float* out, size_t n, float divisor) {
    map(in, out, n, [divisor](V v) __attribute__((target("avx512f"))) {
        const V erf = erf_lanes(_mm512_div_ps(v, splat(divisor)));
        return mul(mul(v, add(erf, splat(1.0f))), splat(0.5f));
    });
}

__attribute__((target("avx512f"))) void divide_add_array(const float* a, float divisor, const float* b, float* out,
                                                          size_t n) {
    for (size_t k = 0; k < n; k += 16) {
        const __mmask16 lanes = lanes_below(k, n);
        const V quotient = _mm512_div_ps(_mm512_maskz_loadu_ps(lanes, a + k), splat(divisor));
        _mm512_mask_storeu_ps(out + k, lanes, add(quotient, _mm512_maskz_loadu_ps(lanes, b + k)));
    }
}

__attribute__((target("avx512f"))) void softmax_rows(const float* in, float* out, size_t count, size_t n) {
    // Up to four rows at a time: their exponential sums are serial chains of
    // additions, independent of each other, which the processor then overlaps.
    constexpr size_t kRows = 4;
    const size_t whole = n / 4 * 4;
    for (size_t first = 0; first < count; first += kRows) {
        const size_t group = std::min(kRows, count - first);
        __m128 sums[kRows];
        for (size_t r = 0; r < group; ++r) {
            const float* row = in + (first + r) * n;
            // The largest value; NaNs never win (max keeps its second operand),
            // as in the narrower version, and the order of comparisons does not
            // matter.
            V max_lanes = splat(-INFINITY);
            for (size_t k = 0; k < n; k += 16)
                max_lanes = _mm512_max_ps(_mm512_mask_loadu_ps(splat(-INFINITY), lanes_below(k, n), row + k), max_lanes);
            const V max = splat(_mm512_reduce_max_ps(max_lanes));
            map(row, out + (first + r) * n, n, [max](V v) __attribute__((target("avx512f"))) { return exp_lanes(sub(v, max)); });
            sums[r] = _mm_setzero_ps();
        }
        // Four float lanes per row that take every fourth value in order, as
        // the narrower version sums them.
        for (size_t k = 0; k < whole; k += 4)
#pragma GCC unroll 4
            for (size_t r = 0; r < kRows; ++r)
                if (r < group) sums[r] = _mm_add_ps(sums[r], _mm_loadu_ps(out + (first + r) * n + k));
        for (size_t r = 0; r < group; ++r) {
            float* row = out + (first + r) * n;
            float lane[4];
            _mm_storeu_ps(lane, sums[r]);
            double sum = (double(lane[0]) + lane[1]) + (double(lane[2]) + lane[3]);
            for (size_t j = whole; j < n; ++j) sum += row[j];  // after the last whole group of four, in double
            const V scale = splat(static_cast<float>(1.0 / sum));
            map(row, row, n, [scale](V v) __attribute__((target("avx512f"))) { return mul(v, scale); });
        }
    }
}

}  // namespace quillfen::onnx::avx512
