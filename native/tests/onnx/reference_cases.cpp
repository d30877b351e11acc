/*
 * Replays a stored ONNX case: it loads the directory's model, then runs it once for each
 * subdirectory and compares the results with the tensors kept there. Files pair with the model's
 * inputs and outputs by position, so input_0.pb feeds the first input. An unreadable tensor file
 * throws, while mismatches are recorded as test failures.
 */
#include "reference_cases.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <onnx/onnx_pb.h>

#include "embedding/onnx/model.hpp"
#include "embedding/onnx/tensor_proto.hpp"

namespace quillfen::onnx {

namespace fs = std::filesystem;

Tensor read_tensor(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    ::onnx::TensorProto proto;
    if (!proto.ParseFromIstream(&file)) throw std::runtime_error("cannot read " + path.string());
    return tensor_from_proto(proto);
}

namespace {

// Type and shape are settled first, since the float loop indexes both tensors together. A fatal
// failure leaves only this function, so the caller goes on to the next output.
void expect_close(const Tensor& expected, const Tensor& actual, const std::string& what, Tolerance tolerance) {
    ASSERT_EQ(expected.dtype, actual.dtype) << what;
    ASSERT_EQ(expected.shape, actual.shape) << what;
    if (expected.dtype == DType::Int64) {
        EXPECT_EQ(expected.i, actual.i) << what;
    } else if (expected.dtype == DType::Bool) {
        EXPECT_EQ(expected.b, actual.b) << what;
    } else {
        for (size_t k = 0; k < expected.f.size(); ++k) {
            const float e = expected.f[k], a = actual.f[k];
            // NaN is not near anything, itself included, so it needs its own check.
            if (std::isnan(e)) {
                EXPECT_TRUE(std::isnan(a)) << what << " at " << k;
                continue;
            }
            ASSERT_NEAR(a, e, tolerance.absolute + tolerance.relative * std::fabs(e)) << what << " at " << k;
        }
    }
}

}  // namespace

void check_reference_case(const fs::path& dir, Tolerance tolerance) {
    ASSERT_TRUE(fs::exists(dir / "model.onnx")) << dir << " has no model.onnx";
    auto model = Model::load_file((dir / "model.onnx").string());
    ASSERT_TRUE(model.ok()) << model.error().to_text();

    int sets = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_directory()) continue;
        ++sets;
        NamedTensors inputs;
        for (size_t k = 0; k < model->inputs().size(); ++k)
            inputs[model->inputs()[k].name] = read_tensor(entry.path() / ("input_" + std::to_string(k) + ".pb"));
        auto outputs = model->run(std::move(inputs));
        ASSERT_TRUE(outputs.ok()) << outputs.error().to_text();
        for (size_t k = 0; k < model->outputs().size(); ++k) {
            const Tensor expected = read_tensor(entry.path() / ("output_" + std::to_string(k) + ".pb"));
            expect_close(expected, outputs->at(model->outputs()[k].name), model->outputs()[k].name, tolerance);
        }
    }
    // Without this, a directory holding no data sets would pass having compared nothing.
    EXPECT_GT(sets, 0);
}

}  // namespace quillfen::onnx
