#pragma once
// Turning the protocol-buffer tensors of a model file (initialisers, constant
// attributes, test data) into evaluator tensors, checking every size first.

#include <onnx/onnx_pb.h>

#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

// Fails (EvalError) on external data, unsupported element types, and data whose
// size does not match the declared shape. Takes the proto's raw bytes by moving
// them out, so that a large initialiser is never held twice.
Tensor tensor_from_proto(::onnx::TensorProto& proto);

// The evaluator's element type for an ONNX element type code; fails for others.
DType dtype_from_onnx(int32_t onnx_type, const std::string& what);

}  // namespace quillfen::onnx
