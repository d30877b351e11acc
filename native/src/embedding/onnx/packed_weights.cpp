#include "embedding/onnx/packed_weights.hpp"

#include <immintrin.h>

#include <algorithm>

#include "embedding/onnx/thread_pool.hpp"

namespace quillfen::onnx {

namespace {

constexpr int64_t kPanel = kPanelColumns;  // two 16-float registers
constexpr int kTileRows = 8;       // rows one tile keeps in registers (16 sums)
constexpr int64_t kGroupRows = 32; // rows of one share of the work
// How far ahead (in rows of a panel) the weights are fetched into cache: a
// panel is one long stream, which the hardware alone fetches too late when
// there are few input rows.
constexpr int64_t kPrefetchSteps = 16;
// Multiply-adds below which a share is not worth handing to another thread.
constexpr int64_t kShareWork = int64_t{1} << 17;

// Rows [0, R) of c's panel: the sums run over k in order, the bias is added
// last, and only the panel's real columns (mask) are written. The loops over
// rows are unrolled so that the sums stay in registers.
template <int R>
__attribute__((target("avx512f"))) void tile(const float* a, int64_t k, const float* panel, const float* bias,
                                             float* c, int64_t n, __mmask16 low, __mmask16 high) {
    __m512 sum[R][2];
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) sum[r][0] = sum[r][1] = _mm512_setzero_ps();
    for (int64_t p = 0; p < k; ++p) {
        const __m512 b0 = _mm512_loadu_ps(panel + p * kPanel);
        const __m512 b1 = _mm512_loadu_ps(panel + p * kPanel + 16);
        _mm_prefetch(reinterpret_cast<const char*>(panel + (p + kPrefetchSteps) * kPanel), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(panel + (p + kPrefetchSteps) * kPanel + 16), _MM_HINT_T0);
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
            const __m512 x = _mm512_set1_ps(a[r * k + p]);
            sum[r][0] = _mm512_fmadd_ps(x, b0, sum[r][0]);
            sum[r][1] = _mm512_fmadd_ps(x, b1, sum[r][1]);
        }
    }
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
        if (bias) {
            sum[r][0] = _mm512_add_ps(sum[r][0], _mm512_loadu_ps(bias));
            sum[r][1] = _mm512_add_ps(sum[r][1], _mm512_loadu_ps(bias + 16));
        }
        _mm512_mask_storeu_ps(c + r * n, low, sum[r][0]);
        _mm512_mask_storeu_ps(c + r * n + 16, high, sum[r][1]);
    }
}

using Tile = void (*)(const float*, int64_t, const float*, const float*, float*, int64_t, __mmask16, __mmask16);
constexpr Tile kTiles[kTileRows + 1] = {nullptr,  tile<1>, tile<2>, tile<3>, tile<4>,
                                        tile<5>, tile<6>, tile<7>, tile<8>};

__mmask16 column_mask(int64_t columns) {
    if (columns <= 0) return 0;
    return columns >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << columns) - 1);
}

// Rows [first, last) of c times one panel (the panel's columns of c).
void panel_rows(const float* a, int64_t k, const float* panel, int64_t index, const float* bias, int64_t first,
                int64_t last, float* c, int64_t n) {
    const int64_t columns = std::min(kPanel, n - index * kPanel);
    const __mmask16 low = column_mask(columns), high = column_mask(columns - 16);
    const float* panel_bias = bias ? bias + index * kPanel : nullptr;
    for (int64_t row = first; row < last; row += kTileRows) {
        const auto rows = static_cast<int>(std::min<int64_t>(kTileRows, last - row));
        kTiles[rows](a + row * k, k, panel, panel_bias, c + row * n + index * kPanel, n, low, high);
    }
}

}  // namespace

bool packed_weights_supported() { return __builtin_cpu_supports("avx512f"); }

int64_t panel_count(int64_t n) { return (n + kPanel - 1) / kPanel; }

void pack_panels(const float* b, int64_t k, int64_t n, float* packed) {
    for (int64_t panel = 0; panel < panel_count(n); ++panel) {
        const int64_t columns = std::min(kPanel, n - panel * kPanel);
        for (int64_t p = 0; p < k; ++p) {
            float* to = packed + (panel * k + p) * kPanel;
            std::copy_n(b + p * n + panel * kPanel, columns, to);
            std::fill(to + columns, to + kPanel, 0.0f);
        }
    }
}

Tensor pack_weights(const Tensor& weights) {
    const int64_t k = weights.shape[0], n = weights.shape[1];
    Tensor packed = Tensor::zeros(DType::Float, {panel_count(n), k, kPanel});
    pack_panels(weights.f.data(), k, n, packed.f.data());
    return packed;
}

Tensor pad_bias(const Tensor& bias, int64_t panels) {
    Tensor padded = Tensor::zeros(DType::Float, {panels * kPanel});
    std::copy(bias.f.begin(), bias.f.end(), padded.f.begin());
    return padded;
}

void packed_product(const float* a, int64_t m, const Tensor& packed, int64_t n, const float* bias, float* c) {
    const int64_t panels = packed.shape[0], k = packed.shape[1];
    const int64_t groups = (m + kGroupRows - 1) / kGroupRows;
    const int64_t grain = std::max<int64_t>(1, kShareWork / std::max<int64_t>(1, std::min(m, kGroupRows) * k * kPanel));
    // Shares are ordered panel by panel, so a thread's consecutive shares
    // reuse the panel it has in cache.
    parallel_for(panels * groups, grain, [&](int64_t first, int64_t last) {
        for (int64_t share = first; share < last; ++share) {
            const int64_t panel = share / groups, group = share % groups;
            panel_rows(a, k, packed.f.data() + panel * k * kPanel, panel, bias, group * kGroupRows,
                       std::min(m, (group + 1) * kGroupRows), c, n);
        }
    });
}

void panel_product(const float* a, int64_t m, int64_t k, const float* packed, int64_t n, float* c) {
    for (int64_t panel = 0; panel < panel_count(n); ++panel)
        panel_rows(a, k, packed + panel * k * kPanel, panel, nullptr, 0, m, c, n);
}

}  // namespace quillfen::onnx
