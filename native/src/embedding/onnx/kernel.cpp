/*
 * Gives a kernel checked access to its node's inputs and attributes and finds it a buffer for its
 * result. A buffer is sought in order: an input that nothing else holds, then one from the bin,
 * then fresh zeros. A missing input throws, while a missing attribute gives the caller's fallback,
 * nullopt or nullptr, so the kernel decides what absence means.
 */
#include "embedding/onnx/kernel.hpp"

namespace quillfen::onnx {

const Tensor& NodeContext::input(size_t k) const { return *input_ptr(k); }

const TensorPtr& NodeContext::input_ptr(size_t k) const {
    if (!has_input(k)) throw error("missing input " + std::to_string(k));
    return inputs_[k];
}

// The returned pointer is a second owner, so asking again for the same input gives nullptr while
// the first result is held.
TensorPtr NodeContext::reusable_input(size_t k, DType dtype, const Shape& shape) const {
    TensorPtr in = exclusive_input(k);
    if (!in || in->dtype != dtype || in->shape != shape) return nullptr;
    return in;
}

TensorPtr NodeContext::exclusive_input(size_t k) const {
    const TensorPtr& in = input_ptr(k);
    // One owner, the input list itself: the executor has already released its
    // slot, and initialisers are always held by the model as well. The same
    // tensor passed twice counts twice.
    return in.use_count() == 1 ? in : nullptr;
}

TensorPtr NodeContext::overwritten_output(const Shape& shape) const {
    return make_tensor(bin_ ? bin_->take(shape) : Tensor::zeros(DType::Float, shape));
}

// The result may be the first input itself, so a kernel must read an element before it writes that
// place.
TensorPtr NodeContext::float_output_like_first_input(const Shape& shape) const {
    TensorPtr reused = reusable_input(0, DType::Float, shape);
    return reused ? reused : overwritten_output(shape);
}

const ::onnx::AttributeProto* NodeContext::find_attr(std::string_view name) const {
    for (const auto& attr : node_.attribute())
        if (attr.name() == name) return &attr;
    return nullptr;
}

int64_t NodeContext::attr_int(std::string_view name, int64_t fallback) const {
    const auto* attr = find_attr(name);
    return attr ? attr->i() : fallback;
}

float NodeContext::attr_float(std::string_view name, float fallback) const {
    const auto* attr = find_attr(name);
    return attr ? attr->f() : fallback;
}

std::optional<std::vector<int64_t>> NodeContext::attr_ints(std::string_view name) const {
    const auto* attr = find_attr(name);
    if (!attr) return std::nullopt;
    return std::vector<int64_t>(attr->ints().begin(), attr->ints().end());
}

std::optional<std::vector<float>> NodeContext::attr_floats(std::string_view name) const {
    const auto* attr = find_attr(name);
    if (!attr) return std::nullopt;
    return std::vector<float>(attr->floats().begin(), attr->floats().end());
}

// Looks in the map passed to the constructor, not in the node's own attribute list that has_attr
// searches.
const Tensor* NodeContext::attr_tensor(std::string_view name) const {
    const auto it = tensor_attributes_.find(std::string(name));
    return it == tensor_attributes_.end() ? nullptr : it->second.get();
}

// An input wins over the attribute; nullopt means that neither was given.
std::optional<std::vector<int64_t>> NodeContext::axes(size_t input_index) const {
    if (has_input(input_index)) return input(input_index).ints("axes");
    return attr_ints("axes");
}

EvalError NodeContext::error(const std::string& message) const { return EvalError(op() + ": " + message); }

}  // namespace quillfen::onnx
