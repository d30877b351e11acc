#pragma once
// Rewrites the node chains that exporters emit for LayerNormalization (below
// opset 17), for the exact GELU and for attention's scaled, masked Softmax into
// single steps, which make one pass over their data instead of several, and a
// matrix product with constant weights (with the bias Add after it) into one
// step over weights packed at load. Every other step is left as it is.

#include "embedding/onnx/plan.hpp"

namespace quillfen::onnx {

void fuse_steps(Plan& plan);

}  // namespace quillfen::onnx
