#pragma once
// A loaded ONNX model: validated once at load (every operator implemented,
// every initialiser the size its shape says, nodes in dependency order), then
// evaluated any number of times, also from several threads at once.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "embedding/onnx/plan.hpp"
#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

struct ValueInfo {
    std::string name;
    DType dtype = DType::Float;
    Shape dims;  // -1 for a dimension without a fixed size
    bool has_shape = false;
};

using NamedTensors = std::map<std::string, Tensor>;

class Model {
public:
    static Result<Model> load_file(const std::string& path);
    static Result<Model> load_bytes(std::string_view bytes);

    Model(Model&&) noexcept;
    Model& operator=(Model&&) noexcept;
    ~Model();

    const std::vector<ValueInfo>& inputs() const { return inputs_; }
    const std::vector<ValueInfo>& outputs() const { return outputs_; }
    int64_t opset() const { return opset_; }

    // Evaluates the whole graph. Inputs the graph does not declare are ignored.
    // Fails, before allocating it, when the evaluation would hold more than
    // memory_budget() bytes of values at once.
    Result<NamedTensors> run(NamedTensors inputs) const;

    // A fixed allowance plus the size of the model's own weights: what one
    // evaluation may hold beyond the model itself.
    size_t memory_budget() const { return memory_budget_; }

private:
    Model();
    static Result<Model> from_proto(std::unique_ptr<::onnx::ModelProto> proto);
    void build(std::unique_ptr<::onnx::ModelProto> proto);

    std::unique_ptr<::onnx::ModelProto> proto_;
    int64_t opset_ = 0;
    Plan plan_;
    std::vector<ValueInfo> inputs_;
    std::vector<ValueInfo> outputs_;
    std::vector<int> input_slots_;
    size_t memory_budget_ = 0;
};

}  // namespace quillfen::onnx
