#include "embedding/onnx/vector_math.hpp"

#include <bit>

#include "embedding/onnx/lanes.hpp"

namespace quillfen::onnx {

namespace {

inline Lanes clamp(Lanes x, float lo, float hi) {
    x = x < lo ? splat(lo) : x;
    return x > hi ? splat(hi) : x;
}

// Cephes' single-precision exp: e^x = 2^n * e^r with |r| <= ln(2)/2.
inline Lanes exp_lanes(Lanes x) {
    x = clamp(x, -87.3f, 88.7f);
    // Round to nearest by adding and removing 1.5 * 2^23.
    const Lanes n = (x * 1.44269504088896341f + 12582912.0f) - 12582912.0f;
    Lanes r = x - n * 0.693359375f;
    r = r - n * -2.12194440e-4f;
    Lanes p = splat(1.9875691500e-4f);
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    p = p * r * r + r + 1.0f;
    const IntLanes exponent = (__builtin_convertvector(n, IntLanes) + 127) << 23;
    return p * std::bit_cast<Lanes>(exponent);
}

// Abramowitz and Stegun 7.1.26 on |x|, with the sign of x put back.
inline Lanes erf_lanes(Lanes x) {
    const IntLanes bits = std::bit_cast<IntLanes>(x);
    const IntLanes sign = bits & static_cast<int32_t>(0x80000000u);
    const IntLanes magnitude_bits = bits & 0x7fffffff;
    const Lanes a = std::bit_cast<Lanes>(magnitude_bits);
    const Lanes t = 1.0f / (1.0f + 0.3275911f * a);
    Lanes p = splat(1.061405429f);
    p = p * t - 1.453152027f;
    p = p * t + 1.421413741f;
    p = p * t - 0.284496736f;
    p = p * t + 0.254829592f;
    const Lanes y = 1.0f - p * t * exp_lanes(-a * a);
    const IntLanes signed_bits = std::bit_cast<IntLanes>(y) | sign;
    return std::bit_cast<Lanes>(signed_bits);
}

}  // namespace

void exp_array(const float* in, float* out, size_t n) { map_lanes(in, out, n, exp_lanes); }

void erf_array(const float* in, float* out, size_t n) { map_lanes(in, out, n, erf_lanes); }

}  // namespace quillfen::onnx
