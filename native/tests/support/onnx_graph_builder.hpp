#pragma once
// Builds small ONNX models in memory for evaluator and engine tests.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <onnx/onnx_pb.h>

namespace quillfen::test {

class OnnxGraphBuilder {
public:
    explicit OnnxGraphBuilder(int64_t opset = 14);

    // A dimension of -1 is left symbolic.
    OnnxGraphBuilder& input(const std::string& name, int32_t elem_type, const std::vector<int64_t>& dims);
    // Without dims the output's shape is left undeclared.
    OnnxGraphBuilder& output(const std::string& name, int32_t elem_type,
                             const std::optional<std::vector<int64_t>>& dims = std::nullopt);
    OnnxGraphBuilder& floats(const std::string& name, const std::vector<int64_t>& dims, const std::vector<float>& values);
    OnnxGraphBuilder& ints(const std::string& name, const std::vector<int64_t>& dims, const std::vector<int64_t>& values);
    ::onnx::NodeProto& node(const std::string& op, std::initializer_list<std::string> inputs,
                            std::initializer_list<std::string> outputs);

    ::onnx::ModelProto& model() { return model_; }
    std::string bytes() const;
    // Writes the model to a file in the test's temporary directory and returns its path.
    std::string save(const std::string& file_name) const;

private:
    ::onnx::ModelProto model_;
};

void set_int_attribute(::onnx::NodeProto& node, const std::string& name, int64_t value);
void set_ints_attribute(::onnx::NodeProto& node, const std::string& name, const std::vector<int64_t>& values);

}  // namespace quillfen::test
