// The sixteen-lane element-wise passes give the same bits as the narrower ones
// that processors without AVX-512F run, so an embedding does not depend on the
// processor it was computed on: every length from 1 to 40 (all the tails) and
// a long row, over ordinary values and the edges of exp and erf.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "embedding/onnx/vector_math_variants.hpp"

namespace quillfen::onnx {
namespace {

std::vector<float> inputs(size_t n) {
    const float edges[] = {0.0f,      -0.0f,     1.0f,   -1.0f,    88.7f,  -87.3f,  100.0f,
                           -100.0f,   1e-30f,    -1e-30f, 1e-40f,  3.5f,   -9.75f,  std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> v(n);
    for (size_t k = 0; k < n; ++k)
        v[k] = k % 7 == 3 ? edges[(k / 7) % std::size(edges)] : std::sin(static_cast<float>(k) * 1.3f) * 12.0f;
    return v;
}

// Equal bits, or NaN in both (which NaN an operation returns may differ).
void expect_same(const std::vector<float>& wide, const std::vector<float>& narrow, const char* what, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        if (std::isnan(wide[k]) && std::isnan(narrow[k])) continue;
        ASSERT_EQ(0, std::memcmp(&wide[k], &narrow[k], sizeof(float)))
            << what << ", length " << n << ", index " << k << ": " << wide[k] << " vs " << narrow[k];
    }
}

std::vector<size_t> lengths() {
    std::vector<size_t> all;
    for (size_t n = 1; n <= 40; ++n) all.push_back(n);
    all.push_back(1000);
    return all;
}

TEST(VectorMath, SixteenLanesGiveTheSameBitsAsTheNarrowerPasses) {
    if (!__builtin_cpu_supports("avx512f")) GTEST_SKIP() << "the processor has no AVX-512F";
    for (size_t n : lengths()) {
        const auto in = inputs(n);
        std::vector<float> wide(n), narrow(n);
        avx512::exp_array(in.data(), wide.data(), n);
        narrow::exp_array(in.data(), narrow.data(), n);
        expect_same(wide, narrow, "exp", n);
        avx512::erf_array(in.data(), wide.data(), n);
        narrow::erf_array(in.data(), narrow.data(), n);
        expect_same(wide, narrow, "erf", n);
        avx512::gelu_array(in.data(), wide.data(), n, std::sqrt(2.0f));
        narrow::gelu_array(in.data(), narrow.data(), n, std::sqrt(2.0f));
        expect_same(wide, narrow, "gelu", n);
        const auto mask = inputs(n + 5);
        avx512::divide_add_array(in.data(), 5.65f, mask.data() + 5, wide.data(), n);
        narrow::divide_add_array(in.data(), 5.65f, mask.data() + 5, narrow.data(), n);
        expect_same(wide, narrow, "divide and add", n);
    }
}

TEST(VectorMath, SixteenLaneSoftmaxGivesTheSameBitsInPlaceAndNot) {
    if (!__builtin_cpu_supports("avx512f")) GTEST_SKIP() << "the processor has no AVX-512F";
    for (size_t n : lengths())
        for (size_t count : {1, 3, 6}) {  // rows go through in groups of up to four
            auto in = inputs(count * n);
            // Softmax rows hold finite scores and masked ones (the lowest float).
            for (auto& v : in)
                if (!std::isfinite(v)) v = -std::numeric_limits<float>::max();
            std::vector<float> wide(in.size()), narrow(in.size());
            avx512::softmax_rows(in.data(), wide.data(), count, n);
            narrow::softmax_rows(in.data(), narrow.data(), count, n);
            expect_same(wide, narrow, "softmax", in.size());
            std::vector<float> in_place = in;
            avx512::softmax_rows(in_place.data(), in_place.data(), count, n);
            expect_same(in_place, narrow, "softmax in place", in.size());
        }
}

}  // namespace
}  // namespace quillfen::onnx
