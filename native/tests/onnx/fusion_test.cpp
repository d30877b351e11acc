// The exported LayerNormalization and GELU chains give the same values fused
// as step by step, and a chain whose inner values are read elsewhere is left
// alone.

#include <gtest/gtest.h>

#include <cmath>

#include "embedding/onnx/model.hpp"
#include "onnx_graph_builder.hpp"

namespace quillfen::onnx {
namespace {

using test::OnnxGraphBuilder;
constexpr int32_t kFloat = ::onnx::TensorProto::FLOAT;

// The second row has a mean of exactly zero.
const std::vector<float> kX = {0.5f, -1.25f, 2.0f, 0.0f, 3.5f, -0.75f, 1.0f, -3.75f};

NamedTensors x_input() {
    NamedTensors inputs;
    inputs["x"] = Tensor::of_floats({2, 4}, kX);
    return inputs;
}

float gelu(float x) { return x * (std::erf(x / std::sqrt(2.0f)) + 1.0f) * 0.5f; }

// x -> Div(sqrt 2) -> Erf -> Add(1) -> Mul(x) -> Mul(0.5) -> y; with
// `erf_out`, the Erf result is a graph output too.
OnnxGraphBuilder gelu_chain(bool erf_out) {
    OnnxGraphBuilder b;
    b.input("x", kFloat, {2, 4}).output("y", kFloat);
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

TEST(Fusion, LayerNormChainMatchesTheFormula) {
    OnnxGraphBuilder b;
    b.input("x", kFloat, {2, 4}).output("y", kFloat);
    b.floats("two", {}, {2.0f}).floats("eps", {}, {1e-5f});
    b.floats("gamma", {4}, {1.0f, 2.0f, 0.5f, -1.0f}).floats("beta", {4}, {0.0f, 0.1f, -0.2f, 0.3f});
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
        for (int j = 0; j < 4; ++j) var += (kX[row * 4 + j] - mean) * (kX[row * 4 + j] - mean) / 4.0;
        for (int j = 0; j < 4; ++j) {
            const double expected = (kX[row * 4 + j] - mean) / std::sqrt(var + 1e-5) * gamma[j] + beta[j];
            EXPECT_NEAR(out->at("y").f[row * 4 + j], expected, 1e-5) << row << ", " << j;
        }
    }
}

}  // namespace
}  // namespace quillfen::onnx
