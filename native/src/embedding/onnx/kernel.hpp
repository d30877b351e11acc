#pragma once
// What an operator kernel sees of its node: inputs, attributes and the opset,
// and the table that maps operator names to kernels.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <onnx/onnx_pb.h>

#include "embedding/onnx/buffer_bin.hpp"
#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

class NodeContext {
public:
    NodeContext(const ::onnx::NodeProto& node, int64_t opset, std::vector<TensorPtr> inputs,
                const std::map<std::string, TensorPtr>& tensor_attributes, BufferBin* bin = nullptr)
        : node_(node), opset_(opset), inputs_(std::move(inputs)), tensor_attributes_(tensor_attributes), bin_(bin) {}

    int64_t opset() const { return opset_; }
    const std::string& op() const { return node_.op_type(); }

    size_t input_count() const { return inputs_.size(); }
    bool has_input(size_t k) const { return k < inputs_.size() && inputs_[k]; }
    // Fails when a required input is absent.
    const Tensor& input(size_t k) const;
    const TensorPtr& input_ptr(size_t k) const;
    // Input k's own buffer when nothing else refers to it and it already has the
    // output's type and shape, so an element-wise result can be written in place.
    TensorPtr reusable_input(size_t k, DType dtype, const Shape& shape) const;
    // Input k's own buffer when nothing else refers to it, whatever its shape.
    TensorPtr exclusive_input(size_t k) const;
    // A float output whose every element the kernel writes: a buffer an
    // earlier step has finished with when there is one, its values unspecified.
    TensorPtr overwritten_output(const Shape& shape) const;
    // A float output of the first input's shape that the kernel writes in full:
    // the first input's own buffer when it can be reused, else an overwritten one.
    TensorPtr float_output_like_first_input(const Shape& shape) const;
    // A context for the same node and evaluation with other inputs, for a
    // fused kernel that runs the kernels it stands for one after the other.
    NodeContext with_inputs(std::vector<TensorPtr> inputs) const {
        return NodeContext(node_, opset_, std::move(inputs), tensor_attributes_, bin_);
    }
    // Hands the inputs back to the evaluation once the kernel has run.
    std::vector<TensorPtr> take_inputs() { return std::move(inputs_); }

    int64_t attr_int(std::string_view name, int64_t fallback) const;
    float attr_float(std::string_view name, float fallback) const;
    std::optional<std::vector<int64_t>> attr_ints(std::string_view name) const;
    std::optional<std::vector<float>> attr_floats(std::string_view name) const;
    const Tensor* attr_tensor(std::string_view name) const;
    bool has_attr(std::string_view name) const { return find_attr(name) != nullptr; }

    // Axes given as an attribute (older opsets) or as input k (newer ones).
    std::optional<std::vector<int64_t>> axes(size_t input_index) const;

    // An EvalError whose text names this operator.
    EvalError error(const std::string& message) const;

private:
    const ::onnx::AttributeProto* find_attr(std::string_view name) const;

    const ::onnx::NodeProto& node_;
    int64_t opset_;
    std::vector<TensorPtr> inputs_;
    const std::map<std::string, TensorPtr>& tensor_attributes_;
    BufferBin* bin_;
};

using Kernel = std::vector<TensorPtr> (*)(NodeContext&);

// The kernel for an operator of the default domain; nullptr when not implemented.
Kernel find_kernel(std::string_view op_type);

inline TensorPtr make_tensor(Tensor t) { return std::make_shared<Tensor>(std::move(t)); }

}  // namespace quillfen::onnx
