#pragma once
// Runs a model directory in the layout of the ONNX reference tests (model.onnx
// and test_data_set_*/input_N.pb, output_N.pb) and compares every output.

#include <filesystem>

#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

struct Tolerance {
    double absolute;
    double relative;
};

// The reference suite's own tolerance for float outputs.
inline constexpr Tolerance kReferenceTolerance{1e-7, 1e-3};

// A tensor stored as a serialised TensorProto, as the reference data is.
Tensor read_tensor(const std::filesystem::path& path);

// Reports differences as GoogleTest failures.
void check_reference_case(const std::filesystem::path& dir, Tolerance tolerance);

}  // namespace quillfen::onnx
