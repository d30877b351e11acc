#pragma once
// Four float lanes with the compiler's vector types: plain arithmetic that
// becomes SSE instructions on any x86-64, for the hot element-wise loops that
// the compiler would otherwise leave scalar.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillfen::onnx {

using Lanes = float __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));
inline constexpr size_t kLanes = 4;

inline Lanes splat(float v) { return Lanes{} + v; }

inline Lanes load_lanes(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store_lanes(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// out[k] = fn(in[k]) for a function of lanes; in and out may be the same array.
template <typename Fn>
inline void map_lanes(const float* in, float* out, size_t n, Fn fn) {
    size_t k = 0;
    for (; k + kLanes <= n; k += kLanes) store_lanes(out + k, fn(load_lanes(in + k)));
    if (k < n) {
        Lanes tail{};
        std::memcpy(&tail, in + k, (n - k) * sizeof(float));
        tail = fn(tail);
        std::memcpy(out + k, &tail, (n - k) * sizeof(float));
    }
}

}  // namespace quillfen::onnx
