// Feeds arbitrary bytes to the ONNX model loader: it must answer a model or an
// error, never crash, hang or read outside a buffer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "embedding/onnx/model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto model = quillfen::onnx::Model::load_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (model.ok()) {
        // Touch what a caller reads after loading.
        size_t names = 0;
        for (const auto& input : model->inputs()) names += input.name.size() + input.dims.size();
        for (const auto& output : model->outputs()) names += output.name.size();
        (void)names;
    }
    return 0;
}
