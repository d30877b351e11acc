// A graph that passes every load check can still ask for gigabytes when it
// runs; an evaluation is refused once it would hold more than its budget, and
// a tensor the budget cannot hold is refused before it is allocated.

#include <gtest/gtest.h>

#include "embedding/onnx/model.hpp"
#include "onnx_graph_builder.hpp"

namespace quillfen::onnx {
namespace {

using test::OnnxGraphBuilder;
constexpr int32_t kInt64 = ::onnx::TensorProto::INT64;

// ConstantOfShape with a one-element int64 value, as hostile models use it.
void set_int64_value(::onnx::NodeProto& node) {
    auto& attribute = *node.add_attribute();
    attribute.set_name("value");
    attribute.set_type(::onnx::AttributeProto::TENSOR);
    auto& value = *attribute.mutable_t();
    value.set_data_type(kInt64);
    value.add_dims(1);
    value.add_int64_data(7);
}

constexpr size_t kAllowance = size_t{64} << 20;

// Runs a graph without inputs; `budget` receives its memory budget.
Result<NamedTensors> run(const OnnxGraphBuilder& builder, size_t& budget) {
    auto model = Model::load_bytes(builder.bytes());
    if (!model) return std::move(model).error();
    budget = model->memory_budget();
    // The allowance and the few bytes of the graph's shape and value tensors.
    EXPECT_LT(budget - kAllowance, 64u) << budget;
    return model->run({});
}

TEST(MemoryBudget, ATensorLargerThanTheBudgetIsRefusedBeforeItIsAllocated) {
    // [1, 4096, 8192] int64 values: 256 MiB from a graph of a few bytes.
    OnnxGraphBuilder b;
    b.ints("shape", {3}, {1, 4096, 8192}).output("y", kInt64);
    set_int64_value(b.node("ConstantOfShape", {"shape"}, {"y"}));
    size_t budget = 0;
    auto out = run(b, budget);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().message(),
              "node 'ConstantOfShape_1' (ConstantOfShape): tensor of shape [1, 4096, 8192] is too large (more than " +
                  std::to_string(budget / sizeof(int64_t)) + " elements)");
}

TEST(MemoryBudget, ValuesHeldTogetherMayNotExceedTheBudget) {
    // Five outputs of 16 MiB each, every one within the budget on its own.
    OnnxGraphBuilder b;
    b.ints("shape", {1}, {int64_t{1} << 21});
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        b.output(name, kInt64);
        set_int64_value(b.node("ConstantOfShape", {"shape"}, {name}));
    }
    size_t budget = 0;
    auto out = run(b, budget);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error().message(),
              "node 'ConstantOfShape_5' (ConstantOfShape): the evaluation needs more than its memory budget of 64 MiB");

    // Four of them fit.
    b.model().mutable_graph()->mutable_node()->RemoveLast();
    b.model().mutable_graph()->mutable_output()->RemoveLast();
    auto fits = run(b, budget);
    ASSERT_TRUE(fits.ok()) << fits.error().to_text();
    EXPECT_EQ(fits->size(), 4u);
}

TEST(MemoryBudget, TheBudgetGrowsWithTheModelsWeights) {
    OnnxGraphBuilder b;
    b.floats("w", {1 << 20}, std::vector<float>(1 << 20, 1.0f)).output("w", ::onnx::TensorProto::FLOAT);
    auto model = Model::load_bytes(b.bytes());
    ASSERT_TRUE(model.ok()) << model.error().to_text();
    EXPECT_EQ(model->memory_budget(), kAllowance + (size_t{4} << 20));
}

}  // namespace
}  // namespace quillfen::onnx
