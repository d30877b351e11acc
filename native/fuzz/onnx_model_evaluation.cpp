// Loads arbitrary bytes as an ONNX model and, when they load, evaluates the
// model on small inputs of the shapes it declares: every evaluation must give
// outputs or an error, within the evaluation's memory budget, never crash or
// read outside a buffer.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "embedding/onnx/model.hpp"

namespace {

using quillfen::onnx::DType;
using quillfen::onnx::Shape;
using quillfen::onnx::Tensor;

// Symbolic dimensions take `free_size`; inputs of more than a few thousand
// elements are not worth building.
constexpr int64_t kMaxInputElements = 4096;

bool input_shape(const quillfen::onnx::ValueInfo& info, int64_t free_size, Shape& shape) {
    int64_t count = 1;
    for (int64_t dim : info.dims) {
        const int64_t size = dim < 0 ? free_size : dim;
        if (size > kMaxInputElements || (size > 0 && count > kMaxInputElements / size)) return false;
        count *= size;
        shape.push_back(size);
    }
    return true;
}

// Small non-negative values, so that ids and indices mostly fall in range.
Tensor input_tensor(const quillfen::onnx::ValueInfo& info, const Shape& shape, uint8_t salt) {
    Tensor tensor = Tensor::zeros(info.dtype, shape);
    for (size_t k = 0; k < tensor.f.size(); ++k) tensor.f[k] = static_cast<float>((k + salt) % 7) * 0.25f - 0.5f;
    for (size_t k = 0; k < tensor.i.size(); ++k) tensor.i[k] = static_cast<int64_t>((k + salt) % 4);
    for (size_t k = 0; k < tensor.b.size(); ++k) tensor.b[k] = static_cast<uint8_t>((k + salt) % 2);
    return tensor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto model = quillfen::onnx::Model::load_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!model.ok()) return 0;
    // One evaluation per input: one that fills its budget already takes
    // seconds under the sanitizers.
    const int64_t free_size = 1 + static_cast<int64_t>(size % 3);
    quillfen::onnx::NamedTensors inputs;
    for (const auto& info : model->inputs()) {
        Shape shape;
        if (!info.has_shape || !input_shape(info, free_size, shape)) return 0;
        inputs.emplace(info.name, input_tensor(info, shape, static_cast<uint8_t>(size)));
    }
    auto outputs = model->run(std::move(inputs));
    if (outputs.ok())
        for (const auto& [name, tensor] : *outputs) (void)tensor.size();
    return 0;
}
