// Operator behaviour the reference node tests do not reach: the int64 and bool
// forms used on shape paths, the older opsets' attribute forms, and results
// written into a buffer that another input still reads, and copies large
// enough to be shared out among threads.

#include <gtest/gtest.h>

#include <cmath>

#include "embedding/onnx/model.hpp"
#include "onnx_graph_builder.hpp"

namespace quillfen::onnx {
namespace {

using test::OnnxGraphBuilder;
constexpr int32_t kFloat = ::onnx::TensorProto::FLOAT;
constexpr int32_t kInt64 = ::onnx::TensorProto::INT64;
constexpr int32_t kBool = ::onnx::TensorProto::BOOL;

// Returns the first entry of the result map, so it suits graphs with a single output. Failures are
// recorded with EXPECT, because ASSERT cannot be used in a function that returns a value; the
// caller then carries on with a default Tensor.
Tensor run_one(OnnxGraphBuilder& builder, NamedTensors inputs) {
    auto model = Model::load_bytes(builder.bytes());
    EXPECT_TRUE(model.ok()) << model.error().to_text();
    if (!model.ok()) return {};
    auto out = model->run(std::move(inputs));
    EXPECT_TRUE(out.ok()) << out.error().to_text();
    if (!out.ok()) return {};
    return out->begin()->second;
}

TEST(Operators, CastConvertsBetweenFloatInt64AndBool) {
    struct Case {
        int32_t from;
        int32_t to;
        Tensor input;
        Tensor expected;
    };
    Tensor bools = Tensor::zeros(DType::Bool, {3});
    bools.b = {1, 0, 1};
    // Float to int64 drops the fraction towards zero, so -2.7 gives -2 and 3.9 gives 3; rounding
    // down or to nearest would give -3 for the first. To bool, every non-zero value counts as
    // true, including -1.
    const Case cases[] = {
        {kFloat, kInt64, Tensor::of_floats({3}, {-2.7f, 0.5f, 3.9f}), Tensor::of_ints({3}, {-2, 0, 3})},
        {kInt64, kFloat, Tensor::of_ints({3}, {-2, 0, 7}), Tensor::of_floats({3}, {-2.0f, 0.0f, 7.0f})},
        {kInt64, kBool, Tensor::of_ints({3}, {5, 0, -1}), bools},
        {kBool, kFloat, bools, Tensor::of_floats({3}, {1.0f, 0.0f, 1.0f})},
    };
    for (const auto& c : cases) {
        OnnxGraphBuilder b;
        b.input("x", c.from, {3}).output("y", c.to);
        test::set_int_attribute(b.node("Cast", {"x"}, {"y"}), "to", c.to);
        NamedTensors inputs;
        inputs["x"] = c.input;
        const Tensor out = run_one(b, std::move(inputs));
        EXPECT_EQ(out.dtype, c.expected.dtype);
        // All three value vectors are compared, not just the one the dtype uses, so stray values
        // left in another vector are noticed too.
        EXPECT_EQ(out.f, c.expected.f);
        EXPECT_EQ(out.i, c.expected.i);
        EXPECT_EQ(out.b, c.expected.b);
    }
}

TEST(Operators, ShapeArithmeticOnInt64) {
    // The attention-mask path of an exported encoder: Shape -> Gather -> Range,
    // Equal, Where, ConstantOfShape and Expand on int64 values.
    OnnxGraphBuilder b;
    b.input("ids", kInt64, {1, -1}).output("y", kInt64);
    b.ints("one", {}, {1}).ints("zero", {}, {0}).ints("axis1", {1}, {1}).ints("minus", {}, {-1});
    b.node("Shape", {"ids"}, {"shape"});
    // For ids of shape [1, 4] the shape tensor is {1, 4}, and the scalar index 1 picks the 4. A
    // scalar index yields a scalar, which is what Range takes as its limit, giving positions {0,
    // 1, 2, 3}.
    test::set_int_attribute(b.node("Gather", {"shape", "one"}, {"length"}), "axis", 0);
    b.node("Range", {"zero", "length", "one"}, {"positions"});
    b.node("Equal", {"positions", "one"}, {"is_one"});
    // Only position 1 equals one, so it alone is replaced by -1, giving {0, -1, 2, 3}.
    b.node("Where", {"is_one", "minus", "positions"}, {"marked"});
    // Without a value attribute ConstantOfShape fills with float zeros, hence the Cast before they
    // can be added to int64 values.
    b.node("ConstantOfShape", {"shape"}, {"zeros_f"});
    test::set_int_attribute(b.node("Cast", {"zeros_f"}, {"zeros"}), "to", kInt64);
    // Adding [1, 4] zeros to the [4] vector changes no value but broadcasts the result to [1, 4].
    b.node("Add", {"zeros", "marked"}, {"y"});
    NamedTensors inputs;
    inputs["ids"] = Tensor::of_ints({1, 4}, {7, 8, 9, 10});
    const Tensor out = run_one(b, std::move(inputs));
    EXPECT_EQ(out.shape, (Shape{1, 4}));
    EXPECT_EQ(out.i, (std::vector<int64_t>{0, -1, 2, 3}));
}

TEST(Operators, OlderOpsetsTakeAxesAsAttributesAndFlattenSoftmax) {
    OnnxGraphBuilder b(11);
    b.input("x", kFloat, {2, 2}).output("y", kFloat);
    test::set_ints_attribute(b.node("Unsqueeze", {"x"}, {"u"}), "axes", {0});
    // Before opset 13 Softmax treats everything from the axis on as one row. The unsqueezed [1, 2,
    // 2] becomes one row of four equal values, so each result is 1/4; normalising over a single
    // axis would give 1/2.
    test::set_int_attribute(b.node("Softmax", {"u"}, {"s"}), "axis", 1);  // over the last two axes together
    test::set_ints_attribute(b.node("Squeeze", {"s"}, {"y"}), "axes", {0});
    NamedTensors inputs;
    inputs["x"] = Tensor::of_floats({2, 2}, {0.0f, 0.0f, 0.0f, 0.0f});
    const Tensor out = run_one(b, std::move(inputs));
    EXPECT_EQ(out.shape, (Shape{2, 2}));
    for (float v : out.f) EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(Operators, ConstantTakesEveryValueForm) {
    struct Case {
        ::onnx::AttributeProto::AttributeType type;
        const char* name;
        Tensor expected;
    };
    const Case cases[] = {
        {::onnx::AttributeProto::FLOAT, "value_float", Tensor::of_floats({}, {2.5f})},
        {::onnx::AttributeProto::FLOATS, "value_floats", Tensor::of_floats({2}, {1.5f, -3.0f})},
        {::onnx::AttributeProto::INT, "value_int", Tensor::of_ints({}, {7})},
        {::onnx::AttributeProto::INTS, "value_ints", Tensor::of_ints({3}, {4, 5, 6})},
    };
    for (const auto& c : cases) {
        OnnxGraphBuilder b;
        b.output("y", c.expected.dtype == DType::Float ? kFloat : kInt64);
        auto& attr = *b.node("Constant", {}, {"y"}).add_attribute();
        attr.set_name(c.name);
        attr.set_type(c.type);
        // The expected tensor also supplies the attribute's contents. The scalar forms have one
        // value and set the single field, while the list forms append value by value.
        for (float v : c.expected.f) c.type == ::onnx::AttributeProto::FLOAT ? attr.set_f(v) : attr.add_floats(v);
        for (int64_t v : c.expected.i) c.type == ::onnx::AttributeProto::INT ? attr.set_i(v) : attr.add_ints(v);
        const Tensor out = run_one(b, {});
        EXPECT_EQ(out.shape, c.expected.shape) << c.name;
        EXPECT_EQ(out.f, c.expected.f) << c.name;
        EXPECT_EQ(out.i, c.expected.i) << c.name;
    }
}

TEST(Operators, InPlaceResultsLeaveSharedInputsIntact) {
    // x feeds two consumers; neither may overwrite it for the other.
    OnnxGraphBuilder b;
    b.input("x", kFloat, {3}).output("y", kFloat);
    b.node("Tanh", {"x"}, {"t"});
    // The final Add still reads x, so this product must go to another buffer. For the element 2
    // the right result is 4 - tanh(2) + 2, about 5.04; had the square replaced x, it would be
    // about 7.04.
    b.node("Mul", {"x", "x"}, {"sq"});
    b.node("Sub", {"sq", "t"}, {"d"});
    b.node("Add", {"d", "x"}, {"y"});
    NamedTensors inputs;
    inputs["x"] = Tensor::of_floats({3}, {0.5f, -1.0f, 2.0f});
    const Tensor out = run_one(b, std::move(inputs));
    const float x[] = {0.5f, -1.0f, 2.0f};
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(out.f[k], x[k] * x[k] - std::tanh(x[k]) + x[k]);
}

TEST(Operators, ReshapeAndSliceRejectImpossibleRequests) {
    struct Case {
        const char* op;
        std::vector<int64_t> second;
        const char* message;
    };
    // The input has six elements: two unknown dimensions have no single answer, five elements do
    // not match, and six is not divisible by four.
    const Case cases[] = {
        {"Reshape", {4, -1, -1}, "more than one -1"},
        {"Reshape", {5}, "cannot give [2, 3] the shape [5]"},
        {"Reshape", {4, -1}, "cannot infer -1"},
    };
    for (const auto& c : cases) {
        OnnxGraphBuilder b;
        b.input("x", kFloat, {2, 3}).output("y", kFloat).ints("s", {static_cast<int64_t>(c.second.size())}, c.second);
        b.node(c.op, {"x", "s"}, {"y"});
        auto model = Model::load_bytes(b.bytes());
        // Loading has to succeed, since the impossible shape is meant to be caught when the node
        // runs.
        ASSERT_TRUE(model.ok());
        NamedTensors inputs;
        inputs["x"] = Tensor::zeros(DType::Float, {2, 3});
        auto out = model->run(std::move(inputs));
        ASSERT_FALSE(out.ok()) << c.message;
        EXPECT_NE(out.error().message().find(c.message), std::string::npos) << out.error().message();
    }
    OnnxGraphBuilder b;
    // Start 0, end 4 and axis 0 are valid for a [4] input, leaving the zero step as the only
    // fault.
    b.input("x", kFloat, {4}).output("y", kFloat).ints("st", {1}, {0}).ints("en", {1}, {4}).ints("ax", {1}, {0});
    b.ints("step", {1}, {0});
    b.node("Slice", {"x", "st", "en", "ax", "step"}, {"y"});
    auto model = Model::load_bytes(b.bytes());
    ASSERT_TRUE(model.ok());
    NamedTensors inputs;
    inputs["x"] = Tensor::zeros(DType::Float, {4});
    auto out = model->run(std::move(inputs));
    ASSERT_FALSE(out.ok());
    EXPECT_NE(out.error().message().find("step must not be zero"), std::string::npos);
}

TEST(Operators, LargeTransposesPlaceEveryElement) {
    // Large enough that the rows are shared out among the threads, with the
    // attention heads' two permutations (one keeps the last axis, one moves it),
    // and a last axis that is no multiple of the sixteen rows a transposed band
    // is copied by.
    for (const Shape& shape : {Shape{2, 96, 12, 16}, Shape{3, 40, 5, 21}}) {
        std::vector<float> x(static_cast<size_t>(element_count(shape)));
        // Every element holds its own flat index, so an output value tells where it came from. The
        // larger shape has 36864 elements, well within the integers a float represents exactly.
        for (size_t k = 0; k < x.size(); ++k) x[k] = static_cast<float>(k);
        for (const std::vector<int64_t>& perm : {std::vector<int64_t>{0, 2, 1, 3}, std::vector<int64_t>{0, 2, 3, 1}}) {
            OnnxGraphBuilder b;
            b.input("x", kFloat, shape).output("y", kFloat);
            test::set_ints_attribute(b.node("Transpose", {"x"}, {"y"}), "perm", perm);
            NamedTensors inputs;
            inputs["x"] = Tensor::of_floats(shape, x);
            const Tensor out = run_one(b, std::move(inputs));
            Shape out_shape(4);
            for (size_t d = 0; d < 4; ++d) out_shape[d] = shape[perm[d]];
            // Fatal, because the loops below index out.f by this shape.
            ASSERT_EQ(out.shape, out_shape);
            int64_t k = 0, mismatches = 0;
            int64_t at[4];
            for (at[0] = 0; at[0] < out_shape[0]; ++at[0])
                for (at[1] = 0; at[1] < out_shape[1]; ++at[1])
                    for (at[2] = 0; at[2] < out_shape[2]; ++at[2])
                        for (at[3] = 0; at[3] < out_shape[3]; ++at[3], ++k) {
                            int64_t src[4];
                            // Output axis d runs along input axis perm[d]. With perm {0, 2, 3, 1}
                            // and shape [2, 96, 12, 16], output position (0, 1, 2, 3) comes from
                            // input (0, 3, 1, 2), whose flat index is ((0 * 96 + 3) * 12 + 1) * 16
                            // + 2 = 594.
                            for (size_t d = 0; d < 4; ++d) src[perm[d]] = at[d];
                            const int64_t from = ((src[0] * shape[1] + src[1]) * shape[2] + src[2]) * shape[3] + src[3];
                            // Counting gives one failure per permutation instead of one for each
                            // misplaced element.
                            mismatches += out.f[k] != static_cast<float>(from);
                        }
            EXPECT_EQ(mismatches, 0) << "perm " << perm[1] << perm[2] << perm[3] << ", last axis " << shape[3];
        }
    }
}

}  // namespace
}  // namespace quillfen::onnx
