/*
 * Assembles an ONNX model as protobuf messages and gives it out as bytes or as a file. Calls
 * append to the one graph held by the builder, in call order, and nothing here checks that names
 * match up or that the graph is valid. Declaring inputs, outputs and constants returns the builder
 * for chaining, while adding a node returns the node itself, so that the free functions can then
 * set attributes on it.
 */
#include "onnx_graph_builder.hpp"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quillfen::test {

namespace {

::onnx::TensorProto& add_initializer(::onnx::GraphProto& graph, const std::string& name, int32_t type,
                                     const std::vector<int64_t>& dims, const void* data, size_t bytes) {
    auto& tensor = *graph.add_initializer();
    tensor.set_name(name);
    tensor.set_data_type(type);
    for (int64_t d : dims) tensor.add_dims(d);
    // The bytes are stored as they lie in memory, and ONNX defines raw data as little-endian. The
    // byte count is not compared with dims: a float tensor of {2, 3} needs 6 values, 24 bytes.
    tensor.set_raw_data(std::string(static_cast<const char*>(data), bytes));
    return tensor;
}

void declare_shape(::onnx::TypeProto_Tensor& type, const std::vector<int64_t>& dims) {
    auto& shape = *type.mutable_shape();
    for (int64_t d : dims) {
        auto& dim = *shape.add_dim();
        // Every negative size gets the same symbol, and ONNX takes equal symbols as equal sizes:
        // {-1, 3} becomes {n, 3}, and two tensors declared so share n.
        if (d >= 0) dim.set_dim_value(d);
        else dim.set_dim_param("n");
    }
}

}  // namespace

OnnxGraphBuilder::OnnxGraphBuilder(int64_t opset) {
    // The version of the model format, which is separate from the operator set version the caller
    // passes.
    model_.set_ir_version(8);
    auto& import = *model_.add_opset_import();
    import.set_domain("");
    import.set_version(opset);
    model_.mutable_graph()->set_name("test");
}

OnnxGraphBuilder& OnnxGraphBuilder::input(const std::string& name, int32_t elem_type, const std::vector<int64_t>& dims) {
    auto& value = *model_.mutable_graph()->add_input();
    value.set_name(name);
    auto& type = *value.mutable_type()->mutable_tensor_type();
    type.set_elem_type(elem_type);
    declare_shape(type, dims);
    return *this;
}

OnnxGraphBuilder& OnnxGraphBuilder::output(const std::string& name, int32_t elem_type,
                                           const std::optional<std::vector<int64_t>>& dims) {
    auto& value = *model_.mutable_graph()->add_output();
    value.set_name(name);
    auto& type = *value.mutable_type()->mutable_tensor_type();
    type.set_elem_type(elem_type);
    // An empty list is not the same as no list: it sets a shape without dimensions, which declares
    // a scalar.
    if (dims) declare_shape(type, *dims);
    return *this;
}

OnnxGraphBuilder& OnnxGraphBuilder::floats(const std::string& name, const std::vector<int64_t>& dims,
                                           const std::vector<float>& values) {
    add_initializer(*model_.mutable_graph(), name, ::onnx::TensorProto::FLOAT, dims, values.data(),
                    values.size() * sizeof(float));
    return *this;
}

OnnxGraphBuilder& OnnxGraphBuilder::ints(const std::string& name, const std::vector<int64_t>& dims,
                                         const std::vector<int64_t>& values) {
    add_initializer(*model_.mutable_graph(), name, ::onnx::TensorProto::INT64, dims, values.data(),
                    values.size() * sizeof(int64_t));
    return *this;
}

::onnx::NodeProto& OnnxGraphBuilder::node(const std::string& op, std::initializer_list<std::string> inputs,
                                          std::initializer_list<std::string> outputs) {
    auto& node = *model_.mutable_graph()->add_node();
    node.set_op_type(op);
    // The new node is already counted, so the first Add is named Add_1; the growing count keeps
    // names distinct.
    node.set_name(op + "_" + std::to_string(model_.graph().node_size()));
    for (const auto& name : inputs) node.add_input(name);
    for (const auto& name : outputs) node.add_output(name);
    // The model owns the node, and the reference stays valid while further nodes are added.
    return node;
}

std::string OnnxGraphBuilder::bytes() const { return model_.SerializeAsString(); }

std::string OnnxGraphBuilder::save(const std::string& file_name) const {
    // The process id keeps tests that run in parallel apart.
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + file_name);
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes();
    return path.string();
}

void set_int_attribute(::onnx::NodeProto& node, const std::string& name, int64_t value) {
    auto& attr = *node.add_attribute();
    attr.set_name(name);
    // ONNX readers choose the value field by this type, so it must agree with the setter used
    // below.
    attr.set_type(::onnx::AttributeProto::INT);
    attr.set_i(value);
}

void set_ints_attribute(::onnx::NodeProto& node, const std::string& name, const std::vector<int64_t>& values) {
    auto& attr = *node.add_attribute();
    attr.set_name(name);
    attr.set_type(::onnx::AttributeProto::INTS);
    for (int64_t v : values) attr.add_ints(v);
}

}  // namespace quillfen::test
