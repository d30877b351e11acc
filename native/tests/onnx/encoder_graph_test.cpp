// A whole BERT-family encoder in the node pattern exporters produce, with
// random weights, against the same encoder computed independently in float64,
// and giving the same bits whatever the number of threads.

#include <gtest/gtest.h>

#include "embedding/onnx/model.hpp"
#include "embedding/onnx/packed_weights.hpp"
#include "embedding/onnx/thread_pool.hpp"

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

TEST(EncoderGraph, MiniLMShapedEncoderGivesTheSameBitsOnAnyThreadCount) {
    if (!packed_weights_supported()) GTEST_SKIP() << "thread-count independence comes from the packed-weight kernels, which need AVX-512";
    const std::filesystem::path dir = QUILLFEN_MINILM_GRAPH_DIR;
    auto model = Model::load_file((dir / "model.onnx").string());
    ASSERT_TRUE(model.ok()) << model.error().to_text();
    std::vector<NamedTensors> outputs;
    for (int threads : {1, 3, 64}) {
        set_thread_count(threads);
        NamedTensors inputs;
        for (size_t k = 0; k < model->inputs().size(); ++k)
            inputs[model->inputs()[k].name] = read_tensor(dir / "test_data_set_0" / ("input_" + std::to_string(k) + ".pb"));
        auto out = model->run(std::move(inputs));
        ASSERT_TRUE(out.ok()) << out.error().to_text();
        outputs.push_back(std::move(*out));
    }
    set_thread_count(64);  // back to all cores
    for (const auto& name : {"last_hidden_state", "pooler_output"}) {
        EXPECT_EQ(outputs[0].at(name).f, outputs[1].at(name).f) << name << " on 1 and 3 threads";
        EXPECT_EQ(outputs[0].at(name).f, outputs[2].at(name).f) << name << " on 1 thread and all";
    }
}

}  // namespace
}  // namespace quillfen::onnx
