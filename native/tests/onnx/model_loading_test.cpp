// A model is refused at load, with a message naming the fault, whenever the
// evaluator could not run it safely; nothing is read outside a buffer.

#include <gtest/gtest.h>

#include "embedding/onnx/model.hpp"
#include "onnx_graph_builder.hpp"

namespace quillfen::onnx {
namespace {

using test::OnnxGraphBuilder;
constexpr int32_t kFloat = ::onnx::TensorProto::FLOAT;

// x [2] + w [2] -> y
OnnxGraphBuilder adder() {
    // The spoiling functions further down address parts by position, so the order here matters:
    // node 0 is the Add, initialiser 0 is w, output 0 is y, and input 1 of the Add is w.
    OnnxGraphBuilder b;
    b.input("x", kFloat, {2}).output("y", kFloat).floats("w", {2}, {1.0f, 2.0f});
    b.node("Add", {"x", "w"}, {"y"});
    return b;
}

// A model that loads gives "(loaded)", which contains none of the expected fragments, so a missing
// refusal shows up as a mismatch with a readable text.
std::string load_error(const OnnxGraphBuilder& builder) {
    auto model = Model::load_bytes(builder.bytes());
    return model.ok() ? std::string("(loaded)") : model.error().to_text();
}

TEST(ModelLoading, AWellFormedModelLoadsAndRuns) {
    auto model = Model::load_bytes(adder().bytes());
    ASSERT_TRUE(model.ok()) << model.error().to_text();
    NamedTensors inputs;
    inputs["x"] = Tensor::of_floats({2}, {10.0f, 20.0f});
    auto out = model->run(std::move(inputs));
    ASSERT_TRUE(out.ok()) << out.error().to_text();
    EXPECT_EQ(out->at("y").f, (std::vector<float>{11.0f, 22.0f}));
}

TEST(ModelLoading, RefusesModelsItCannotRunSafely) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // only on the builder they are handed.
        void (*spoil)(OnnxGraphBuilder&);
        const char* message;
    };
    // Each message is a fragment to be found in the full error text. The byte counts follow from w
    // holding two floats, 8 bytes: adding a dimension of 3 makes the shape [2, 3], six elements or
    // 24 bytes, and appending four characters makes 12 bytes for a shape that needs 8.
    const Case cases[] = {
        {"unknown operator", [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_node(0)->set_op_type("Attention"); },
         "unsupported operator 'Attention'"},
        {"initialiser shorter than its shape",
         [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_initializer(0)->add_dims(3); },
         "tensor 'w': 8 bytes of data for shape [2, 3] (expected 24)"},
        {"initialiser longer than its shape",
         [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_initializer(0)->mutable_raw_data()->append("xxxx"); },
         "12 bytes of data for shape [2]"},
        {"typed values that do not fill the shape",
         [](OnnxGraphBuilder& b) {
             // The raw bytes have to go first, so that the single typed value is the only data
             // left for a shape of two elements.
             auto& w = *b.model().mutable_graph()->mutable_initializer(0);
             w.clear_raw_data();
             w.add_float_data(1.0f);
         },
         "1 values for 2 elements"},
        {"external data",
         [](OnnxGraphBuilder& b) {
             // The raw bytes of w stay in place, so the refusal must come from the external
             // marking and not from absent data.
             auto& w = *b.model().mutable_graph()->mutable_initializer(0);
             w.set_data_location(::onnx::TensorProto::EXTERNAL);
             auto& entry = *w.add_external_data();
             entry.set_key("location");
             entry.set_value("../../etc/passwd");
         },
         "external data is not supported"},
        {"negative dimension", [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_initializer(0)->set_dims(0, -2); },
         "negative dimension"},
        {"overflowing shape",
         [](OnnxGraphBuilder& b) {
             // The product is 2^80 elements, which int64_t cannot hold. Reduced to 64 bits it
             // would be 0, so an unchecked multiplication could pass for an empty tensor.
             auto& w = *b.model().mutable_graph()->mutable_initializer(0);
             w.set_dims(0, int64_t{1} << 40);
             w.add_dims(int64_t{1} << 40);
         },
         "too large"},
        {"unsupported element type",
         [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_initializer(0)->set_data_type(::onnx::TensorProto::DOUBLE); },
         "unsupported element type"},
        {"value read before it is produced",
         [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_node(0)->set_input(1, "later"); },
         "reads 'later' before anything produces it"},
        {"output never produced", [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_output(0)->set_name("z"); },
         "graph output 'z' is never produced"},
        {"value defined twice", [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_node(0)->set_output(0, "w"); },
         "'w', which is already defined"},
        {"opset too new", [](OnnxGraphBuilder& b) { b.model().mutable_opset_import(0)->set_version(21); },
         "opset 21 is not supported"},
        {"foreign operator domain", [](OnnxGraphBuilder& b) { b.model().mutable_graph()->mutable_node(0)->set_domain("com.example"); },
         "operator domain 'com.example' is not supported"},
    };
    for (const auto& c : cases) {
        // A fresh graph for each case keeps one case's damage from causing the refusal expected of
        // the next.
        OnnxGraphBuilder builder = adder();
        c.spoil(builder);
        EXPECT_NE(load_error(builder).find(c.message), std::string::npos) << c.name << ": " << load_error(builder);
    }
}

TEST(ModelLoading, RefusesBytesThatAreNotAModel) {
    for (const std::string& bytes : {std::string("not a model"), std::string("\x0a\xff\xff\xff\xff\x0f", 6)}) {
        auto model = Model::load_bytes(bytes);
        ASSERT_FALSE(model.ok());
        EXPECT_NE(model.error().message().find("not an ONNX model"), std::string::npos);
    }
    auto missing = Model::load_file("/nonexistent/model.onnx");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message(), "cannot open the model file '/nonexistent/model.onnx'");
}

TEST(ModelRunning, ChecksInputsAgainstTheGraph) {
    auto model = Model::load_bytes(adder().bytes());
    ASSERT_TRUE(model.ok());
    // One loaded model serves all three runs, so a refused run must leave it usable for the next.
    auto missing = model->run({});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message(), "missing input 'x'");

    NamedTensors wrong_type;
    // The shape [2] is the declared one, which leaves the element type as the only fault.
    wrong_type["x"] = Tensor::of_ints({2}, {1, 2});
    auto typed = model->run(std::move(wrong_type));
    ASSERT_FALSE(typed.ok());
    EXPECT_EQ(typed.error().message(), "input 'x' must be float32, got int64");

    NamedTensors wrong_shape;
    wrong_shape["x"] = Tensor::of_floats({3}, {1, 2, 3});
    auto shaped = model->run(std::move(wrong_shape));
    ASSERT_FALSE(shaped.ok());
    EXPECT_EQ(shaped.error().message(), "input 'x' has shape [3], the model expects [2]");
}

TEST(ModelRunning, FaultsInsideTheGraphNameTheirNode) {
    // table [3, 2] gathered with the given indices, then added to a [3] vector.
    OnnxGraphBuilder b;
    // The -1 leaves the number of ids open, so the runs below can pass one index or two.
    b.input("ids", ::onnx::TensorProto::INT64, {-1}).output("y", kFloat);
    // Rows gathered from the table have two columns, which never broadcast with a bias of three.
    // Any run that gets past the Gather therefore fails in the Add.
    b.floats("table", {3, 2}, {1, 2, 3, 4, 5, 6}).floats("bias", {3}, {0, 0, 0});
    b.node("Gather", {"table", "ids"}, {"rows"});
    b.node("Add", {"rows", "bias"}, {"y"});
    auto model = Model::load_bytes(b.bytes());
    ASSERT_TRUE(model.ok()) << model.error().to_text();

    auto run = [&](std::vector<int64_t> ids) {
        NamedTensors inputs;
        // The length is taken before ids is moved from; reading it inside the call would depend on
        // the order in which the arguments are evaluated.
        const auto n = static_cast<int64_t>(ids.size());
        inputs["ids"] = Tensor::of_ints({n}, std::move(ids));
        return model->run(std::move(inputs));
    };
    // With three rows the accepted indices run from -3 to 2, so 3 and -4 each lie one step
    // outside. The 0 beside the 3 is valid, and the message must name the offending index.
    auto out_of_range = run({0, 3});
    ASSERT_FALSE(out_of_range.ok());
    EXPECT_EQ(out_of_range.error().message(),
              "node 'Gather_1' (Gather): Gather: index 3 is out of range for a dimension of 3");
    auto negative = run({-4});
    ASSERT_FALSE(negative.ok());
    EXPECT_NE(negative.error().message().find("index -4 is out of range"), std::string::npos);

    auto no_broadcast = run({0, 1});  // [2, 2] + [3]
    ASSERT_FALSE(no_broadcast.ok());
    EXPECT_EQ(no_broadcast.error().message(), "node 'Add_2' (Add): shapes [2, 2] and [3] do not broadcast");
}

}  // namespace
}  // namespace quillfen::onnx
