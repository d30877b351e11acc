// The bin hands out the smallest spent buffer that holds a request, reusing
// its memory, and a new zero-filled one when none does.

#include <gtest/gtest.h>

#include "embedding/onnx/buffer_bin.hpp"

namespace quillfen::onnx {
namespace {

TEST(BufferBin, GivesTheSmallestSpentBufferThatFitsAndNewZerosOtherwise) {
    BufferBin bin;
    std::vector<float> small(8, 1.0f), large(64, 2.0f);
    const float* small_memory = small.data();
    const float* large_memory = large.data();
    bin.give(std::move(large));
    bin.give(std::move(small));
    bin.give(std::vector<float>{});  // nothing to reuse: not kept

    const Tensor fits_small = bin.take({2, 3});
    EXPECT_EQ(fits_small.f.data(), small_memory);
    EXPECT_EQ(fits_small.shape, (Shape{2, 3}));
    EXPECT_EQ(fits_small.dtype, DType::Float);
    EXPECT_EQ(fits_small.f.size(), 6u);

    const Tensor grows_into_large = bin.take({40});
    EXPECT_EQ(grows_into_large.f.data(), large_memory);
    EXPECT_EQ(grows_into_large.f.size(), 40u);

    const Tensor fresh = bin.take({4});  // both spent buffers are out
    EXPECT_EQ(fresh.f, std::vector<float>(4, 0.0f));
}

}  // namespace
}  // namespace quillfen::onnx
