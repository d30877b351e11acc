#pragma once
// Float buffers that earlier steps of one evaluation have finished with,
// handed on to later steps whose kernels write every element of their output.
// A new buffer costs the calling thread an allocation, the page faults of
// fresh memory and a zero fill, all while the workers wait; a buffer from the
// bin costs none of these.

#include <vector>

#include "embedding/onnx/tensor.hpp"

namespace quillfen::onnx {

class BufferBin {
public:
    void give(std::vector<float> buffer);
    // A float tensor of the shape whose values are unspecified: the smallest
    // buffer in the bin that holds it, else a new one.
    Tensor take(Shape shape);
    // The memory the kept buffers hold.
    size_t bytes() const { return bytes_; }

private:
    std::vector<std::vector<float>> buffers_;
    size_t bytes_ = 0;
};

}  // namespace quillfen::onnx
