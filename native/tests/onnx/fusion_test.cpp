// The exported LayerNormalization and GELU chains give the same values fused
// as step by step, and a chain whose inner values are read elsewhere is left
// alone. Attention's scaled, masked Softmax gives the same bits fused as step
// by step. Linear layers (MatMul with constant weights, then a bias Add) give the
// exact products, the same on one thread as on all. Attention (MatMul, scaled
// masked Softmax, MatMul) gives the same bits fused as step by step.

#include <gtest/gtest.h>

#include <cmath>

#include "embedding/onnx/model.hpp"
#include "embedding/onnx/packed_weights.hpp"
#include "embedding/onnx/thread_pool.hpp"
#include "onnx_graph_builder.hpp"

namespace quillfen::onnx {
namespace {

using test::OnnxGraphBuilder;
constexpr int32_t kFloat = ::onnx::TensorProto::FLOAT;

// The second row has a mean of exactly zero.
const std::vector<float> kX = {0.5f, -1.25f, 2.0f, 0.0f, 3.5f, -0.75f, 1.0f, -3.75f};

// Built anew for each run, because `run` takes its inputs by value or by move.
NamedTensors x_input() {
    NamedTensors inputs;
    inputs["x"] = Tensor::of_floats({2, 4}, kX);
    return inputs;
}

// The exact, erf-based GELU, with the same steps as the chain below, so the two differ by rounding
// at most.
float gelu(float x) { return x * (std::erf(x / std::sqrt(2.0f)) + 1.0f) * 0.5f; }

// x -> Div(sqrt 2) -> Erf -> Add(1) -> Mul(x) -> Mul(0.5) -> y; with
// `erf_out`, the Erf result is a graph output too.
OnnxGraphBuilder gelu_chain(bool erf_out) {
    OnnxGraphBuilder b;
    b.input("x", kFloat, {2, 4}).output("y", kFloat);
    // Making "e" an output means an inner value is read from outside the chain. A fused step would
    // not produce it, so this variant has to stay step by step.
    if (erf_out) b.output("e", kFloat);
    b.floats("root2", {}, {1.4142135381698608f}).floats("one", {}, {1.0f}).floats("half", {}, {0.5f});
    b.node("Div", {"x", "root2"}, {"scaled"});
    b.node("Erf", {"scaled"}, {"e"});
    b.node("Add", {"e", "one"}, {"e1"});
    b.node("Mul", {"x", "e1"}, {"xe"});
    b.node("Mul", {"xe", "half"}, {"y"});
    return b;
}

TEST(Fusion, GeluChainGivesTheSameValuesWhetherFusedOrNot) {
    // Both variants are held to the same formula rather than to each other, so an error shared by
    // the two would show up as well.
    for (bool erf_out : {false, true}) {
        auto model = Model::load_bytes(gelu_chain(erf_out).bytes());
        ASSERT_TRUE(model.ok()) << model.error().to_text();
        auto out = model->run(x_input());
        ASSERT_TRUE(out.ok()) << out.error().to_text();
        const Tensor& y = out->at("y");
        for (size_t k = 0; k < kX.size(); ++k) EXPECT_NEAR(y.f[k], gelu(kX[k]), 1e-6f) << k;
        if (erf_out) {
            for (size_t k = 0; k < kX.size(); ++k) EXPECT_NEAR(out->at("e").f[k], std::erf(kX[k] / std::sqrt(2.0f)), 1e-6f);
        }
    }
}

// The nodes compute (x - mean) / sqrt(variance + eps) * gamma + beta over the last axis. For the
// first value, the row mean is 0.3125 and the variance about 1.3555, so 0.1875 / 1.1643 gives
// about 0.161, which gamma 1 and beta 0 leave unchanged.
TEST(Fusion, LayerNormChainMatchesTheFormula) {
    OnnxGraphBuilder b;
    b.input("x", kFloat, {2, 4}).output("y", kFloat);
    b.floats("two", {}, {2.0f}).floats("eps", {}, {1e-5f});
    b.floats("gamma", {4}, {1.0f, 2.0f, 0.5f, -1.0f}).floats("beta", {4}, {0.0f, 0.1f, -0.2f, 0.3f});
    // ReduceMean keeps the reduced axis by default, so the mean has shape {2, 1} and broadcasts
    // against x in the Sub that follows.
    test::set_ints_attribute(b.node("ReduceMean", {"x"}, {"mean"}), "axes", {-1});
    b.node("Sub", {"x", "mean"}, {"d"});
    b.node("Pow", {"d", "two"}, {"sq"});
    test::set_ints_attribute(b.node("ReduceMean", {"sq"}, {"var"}), "axes", {-1});
    b.node("Add", {"var", "eps"}, {"ve"});
    b.node("Sqrt", {"ve"}, {"std"});
    b.node("Div", {"d", "std"}, {"n"});
    b.node("Mul", {"n", "gamma"}, {"scaled"});
    b.node("Add", {"scaled", "beta"}, {"y"});
    auto model = Model::load_bytes(b.bytes());
    ASSERT_TRUE(model.ok()) << model.error().to_text();
    auto out = model->run(x_input());
    ASSERT_TRUE(out.ok()) << out.error().to_text();

    const float gamma[] = {1.0f, 2.0f, 0.5f, -1.0f}, beta[] = {0.0f, 0.1f, -0.2f, 0.3f};
    for (int row = 0; row < 2; ++row) {
        double mean = 0, var = 0;
        for (int j = 0; j < 4; ++j) mean += kX[row * 4 + j] / 4.0;
        // The variance divides by the count 4, not by 3, as the second ReduceMean does. The
        // arithmetic is in double, so the tolerance is there for the model's float rounding.
        for (int j = 0; j < 4; ++j) var += (kX[row * 4 + j] - mean) * (kX[row * 4 + j] - mean) / 4.0;
        for (int j = 0; j < 4; ++j) {
            const double expected = (kX[row * 4 + j] - mean) / std::sqrt(var + 1e-5) * gamma[j] + beta[j];
            EXPECT_NEAR(out->at("y").f[row * 4 + j], expected, 1e-5) << row << ", " << j;
        }
    }
}

TEST(Fusion, MaskedSoftmaxGivesTheSameBitsFusedOrNot) {
    struct Case {
        const char* name;
        Shape scores;
        Shape mask;
    };
    // Each mask must broadcast against the scores. In the third case the result grows from {5, 6}
    // to {2, 5, 6}, so the output shape cannot simply be taken from the scores.
    const Case cases[] = {
        {"attention mask over heads and rows", {1, 3, 70, 70}, {1, 1, 1, 70}},
        {"mask of the scores' own shape", {2, 9}, {2, 9}},
        {"mask widening the scores", {5, 6}, {2, 1, 6}},
        {"one mask value per row", {2, 9}, {2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<float> scores(static_cast<size_t>(element_count(c.scores)));
        for (size_t k = 0; k < scores.size(); ++k) scores[k] = std::sin(static_cast<float>(k)) * 7.0f;
        std::vector<float> mask(static_cast<size_t>(element_count(c.mask)));
        // Every fifth mask value, starting at index 4, is the lowest finite float. Adding a scaled
        // score, at most about 1.24 in size, rounds back to that value rather than overflowing to
        // infinity.
        for (size_t k = 0; k < mask.size(); ++k) mask[k] = k % 5 == 4 ? -3.4028234663852886e38f : 0.0f;
        std::vector<std::vector<float>> results;
        // An explicit last axis is fused; the default one is left step by step.
        for (bool fused : {true, false}) {
            OnnxGraphBuilder b;
            b.input("s", kFloat, c.scores).input("m", kFloat, c.mask).output("y", kFloat);
            b.floats("root", {}, {5.656854152679443f});
            b.node("Div", {"s", "root"}, {"scaled"});
            b.node("Add", {"scaled", "m"}, {"masked"});
            auto& softmax = b.node("Softmax", {"masked"}, {"y"});
            // The default axis is the last one too, so both variants mean the same computation and
            // differ just in whether the attribute is written out.
            if (fused) test::set_int_attribute(softmax, "axis", -1);
            auto model = Model::load_bytes(b.bytes());
            ASSERT_TRUE(model.ok()) << model.error().to_text();
            NamedTensors inputs;
            inputs["s"] = Tensor::of_floats(c.scores, scores);
            inputs["m"] = Tensor::of_floats(c.mask, mask);
            auto out = model->run(std::move(inputs));
            ASSERT_TRUE(out.ok()) << c.name << ": " << out.error().to_text();
            results.push_back(out->at("y").f);
        }
        // Vectors are compared with ==, without a tolerance; a NaN in either result would fail the
        // comparison as well.
        EXPECT_EQ(results[0], results[1]) << c.name;
        // The last dimensions must match for mask index 4 to be column 4 of the first row. In the
        // one-value-per-row case that index does not exist: its two mask values are both 0.
        if (c.mask.back() == c.scores.back()) {  // the first row's fifth column is masked
            EXPECT_LT(results[0][4], 1e-30f) << c.name << ": a masked position keeps a weight";
        }
    }
}

TEST(Fusion, AttentionGivesTheSameBitsFusedOrNotOnAnyThreadCount) {
    struct Case {
        const char* name;
        Shape q, kt, mask, v;
    };
    // The shapes chain as q * kt = scores, plus the mask, times v. In the first case 70x8 times
    // 8x70 gives 70x70 scores per head, and times 70x5 gives 70x5. In the second, mask value 4
    // covers the whole of row 4, so its nine scores all become the same lowest float.
    const Case cases[] = {
        {"heads with one mask row for all", {1, 3, 70, 8}, {1, 3, 8, 70}, {1, 1, 1, 70}, {1, 3, 70, 5}},
        {"one mask value per row", {2, 33, 4}, {2, 4, 9}, {2, 33, 1}, {2, 9, 17}},
        {"plain matrices", {7, 3}, {3, 7}, {7, 7}, {7, 2}},
        {"keys shared by the batches", {2, 3, 5, 4}, {3, 4, 6}, {1, 6}, {2, 3, 6, 3}},
        {"mask widening the scores", {5, 4}, {4, 6}, {2, 1, 6}, {6, 3}},
    };
    for (const auto& c : cases) {
        // Repeatable values without a random generator; the different scales below keep q, kt and
        // v from following the same sequence.
        const auto values = [](const Shape& shape, float scale) {
            std::vector<float> v(static_cast<size_t>(element_count(shape)));
            for (size_t k = 0; k < v.size(); ++k) v[k] = std::sin(static_cast<float>(k) * scale) * 2.0f;
            return v;
        };
        std::vector<float> mask(static_cast<size_t>(element_count(c.mask)));
        for (size_t k = 0; k < mask.size(); ++k) mask[k] = k % 5 == 4 ? -3.4028234663852886e38f : 0.0f;
        std::vector<std::vector<float>> results;
        // An explicit last axis is fused; the default one is left step by step.
        for (bool fused : {true, false})
            for (int threads : {1, 64}) {
                OnnxGraphBuilder b;
                b.input("q", kFloat, c.q).input("kt", kFloat, c.kt).input("m", kFloat, c.mask).input("v", kFloat, c.v);
                b.output("y", kFloat).floats("root", {}, {2.8284270763397217f});
                b.node("MatMul", {"q", "kt"}, {"scores"});
                b.node("Div", {"scores", "root"}, {"scaled"});
                // The mask is the first operand here and the second in the Softmax test, so the
                // two tests cover both orders of the Add.
                b.node("Add", {"m", "scaled"}, {"masked"});
                auto& softmax = b.node("Softmax", {"masked"}, {"weights"});
                if (fused) test::set_int_attribute(softmax, "axis", -1);
                b.node("MatMul", {"weights", "v"}, {"y"});
                auto model = Model::load_bytes(b.bytes());
                ASSERT_TRUE(model.ok()) << model.error().to_text();
                // The count is set outside the model and outlives this run, which is why it is put
                // back after the loops.
                set_thread_count(threads);
                NamedTensors inputs;
                inputs["q"] = Tensor::of_floats(c.q, values(c.q, 0.7f));
                inputs["kt"] = Tensor::of_floats(c.kt, values(c.kt, 1.9f));
                inputs["m"] = Tensor::of_floats(c.mask, mask);
                inputs["v"] = Tensor::of_floats(c.v, values(c.v, 0.3f));
                auto out = model->run(std::move(inputs));
                ASSERT_TRUE(out.ok()) << c.name << ": " << out.error().to_text();
                // The results come in the order fused on 1 thread, fused on 64, step by step on 1,
                // step by step on 64. The first one is the reference for the other three.
                results.push_back(out->at("y").f);
            }
        set_thread_count(64);  // back to all cores
        // Empty results would compare equal to each other, so this rules out a match that proves
        // nothing.
        ASSERT_FALSE(results[0].empty()) << c.name;
        for (size_t r = 1; r < results.size(); ++r) EXPECT_EQ(results[0], results[r]) << c.name << ", run " << r;
    }
}

// Values in [-1, 1) with few mantissa bits, so that float sums are exact and
// any order of summation gives the float64 result.
std::vector<float> grid_values(size_t count, int seed) {
    std::vector<float> v(count);
    // Gives multiples of 1/32: with seed 1, index 0 is (11 - 32) / 32 = -0.65625 and index 1 is
    // (48 - 32) / 32 = 0.5. Products are multiples of 1/1024, and a sum of 64 of them plus a bias
    // stays within float's 24 bits. Larger sums or finer values would break the exact comparisons
    // below.
    for (size_t k = 0; k < count; ++k) v[k] = static_cast<float>((static_cast<int>(k) * 37 + seed * 11) % 64 - 32) / 32.0f;
    return v;
}

// The last entry of `x_dims` is the length multiplied away and must equal the weights' row count;
// `n` is the number of output columns.
struct LinearCase {
    const char* name;
    std::vector<int64_t> x_dims;
    int64_t n;
    bool bias;
    bool shared_weights;  // a second product reads the same weights
};

TEST(Fusion, LinearLayersGiveExactProductsOnAnyThreadCount) {
    if (!packed_weights_supported()) GTEST_SKIP() << "thread-count independence comes from the packed-weight kernels, which need AVX-512";
    const LinearCase cases[] = {
        {"one row, no bias", {1, 5}, 3, false, false},
        {"batched rows and a partial panel", {2, 37, 64}, 100, true, false},
        {"weights read twice", {13, 7}, 45, true, true},
        {"vector input", {9}, 33, false, false},
    };
    for (const auto& c : cases) {
        const int64_t k = c.x_dims.back();
        // The leading dimensions are flattened into rows: {2, 37, 64} gives m = 74 and k = 64. For
        // a vector the loop does not run, and m stays 1.
        int64_t m = 1;
        for (size_t d = 0; d + 1 < c.x_dims.size(); ++d) m *= c.x_dims[d];
        const auto x = grid_values(static_cast<size_t>(m * k), 1);
        const auto w = grid_values(static_cast<size_t>(k * c.n), 2);
        const auto bias = grid_values(static_cast<size_t>(c.n), 3);

        OnnxGraphBuilder b;
        b.input("x", kFloat, c.x_dims).output("y", kFloat);
        b.floats("w", {k, c.n}, w).floats("bias", {c.n}, bias);
        // With a bias the product is an inner value that the Add turns into y; without one the
        // product is the output itself.
        b.node("MatMul", {"x", "w"}, {c.bias ? "p" : "y"});
        if (c.bias) b.node("Add", {"bias", "p"}, {"y"});
        // The second product leaves out the bias, so the shared weights serve one layer with a
        // bias and one without.
        if (c.shared_weights) b.output("y2", kFloat).node("MatMul", {"x", "w"}, {"y2"});
        auto model = Model::load_bytes(b.bytes());
        ASSERT_TRUE(model.ok()) << c.name << ": " << model.error().to_text();

        std::vector<std::vector<float>> results;
        for (int threads : {1, 64}) {
            set_thread_count(threads);
            NamedTensors inputs;
            inputs["x"] = Tensor::of_floats(c.x_dims, x);
            auto out = model->run(std::move(inputs));
            ASSERT_TRUE(out.ok()) << c.name << ": " << out.error().to_text();
            results.push_back(out->at("y").f);
            if (c.shared_weights) {
                const auto& y2 = out->at("y2").f;
                // Taking the column's bias off y must give y2 exactly, which holds because the
                // grid values make both the addition and this subtraction free of rounding.
                for (int64_t i = 0; i < m * c.n; ++i) EXPECT_EQ(y2[i], results.back()[i] - (c.bias ? bias[i % c.n] : 0.0f));
            }
        }
        set_thread_count(64);  // back to all cores
        // The size is checked before the loops below index into the result.
        ASSERT_EQ(results[0].size(), static_cast<size_t>(m * c.n)) << c.name;
        EXPECT_EQ(results[0], results[1]) << c.name;
        for (int64_t row = 0; row < m; ++row)
            for (int64_t col = 0; col < c.n; ++col) {
                double expected = c.bias ? bias[col] : 0.0;
                // Widening x to double first makes the product and the sum float64, independent of
                // the order the kernels use; the plain equality below is therefore justified.
                for (int64_t p = 0; p < k; ++p) expected += double{x[row * k + p]} * w[p * c.n + col];
                ASSERT_EQ(results[0][row * c.n + col], expected) << c.name << " at " << row << ", " << col;
            }
    }
}

TEST(Fusion, LinearLayerRejectsAMismatchedInput) {
    OnnxGraphBuilder b;
    // The dimensions are left open with -1, so loading cannot notice the mismatch. It comes up in
    // `run`, where 2x4 meets weights of 3x2, and must come back as an error value.
    b.input("x", kFloat, {-1, -1}).output("y", kFloat);
    b.floats("w", {3, 2}, {1, 2, 3, 4, 5, 6});
    b.node("MatMul", {"x", "w"}, {"y"});
    auto model = Model::load_bytes(b.bytes());
    ASSERT_TRUE(model.ok()) << model.error().to_text();
    NamedTensors inputs;
    inputs["x"] = Tensor::of_floats({2, 4}, grid_values(8, 1));
    auto out = model->run(std::move(inputs));
    ASSERT_FALSE(out.ok());
    EXPECT_NE(out.error().to_text().find("cannot be multiplied"), std::string::npos) << out.error().to_text();
}

}  // namespace
}  // namespace quillfen::onnx
