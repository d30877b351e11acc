// A whole BERT-family encoder in the node pattern exporters produce, with
// random weights, against the same encoder computed independently in float64.

#include <gtest/gtest.h>

#include "reference_cases.hpp"

namespace quillfen::onnx {
namespace {

// Accumulated float32 rounding over the layers stays well inside this.
constexpr Tolerance kEncoderTolerance{1e-4, 0.0};

TEST(EncoderGraph, TinyEncoderFixtureMatchesReference) {
    check_reference_case(QUILLFEN_SOURCE_DIR "/native/tests/onnx/fixtures/tiny_encoder", kEncoderTolerance);
}

TEST(EncoderGraph, MiniLMShapedEncoderMatchesReference) {
    check_reference_case(QUILLFEN_MINILM_GRAPH_DIR, kEncoderTolerance);
}

}  // namespace
}  // namespace quillfen::onnx
