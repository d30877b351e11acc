/*
 * Keeps finished buffers and hands out the tightest fit, with a byte count that follows
 * capacities, not sizes.
 */
#include "embedding/onnx/buffer_bin.hpp"

namespace quillfen::onnx {

void BufferBin::give(std::vector<float> buffer) {
    if (buffer.capacity() == 0) return;
    bytes_ += buffer.capacity() * sizeof(float);
    buffers_.push_back(std::move(buffer));
}

Tensor BufferBin::take(Shape shape) {
    const auto n = static_cast<size_t>(element_count(shape));
    // The bin's size stands for no match. With capacities 100, 60 and 80, a request for 70 takes
    // the 80.
    size_t best = buffers_.size();
    for (size_t k = 0; k < buffers_.size(); ++k)
        if (buffers_[k].capacity() >= n && (best == buffers_.size() || buffers_[k].capacity() < buffers_[best].capacity()))
            best = k;
    if (best == buffers_.size()) return Tensor::zeros(DType::Float, std::move(shape));
    Tensor t;
    t.shape = std::move(shape);
    t.f = std::move(buffers_[best]);
    bytes_ -= t.f.capacity() * sizeof(float);
    // The last buffer fills the gap, as order in the bin has no meaning.
    buffers_[best] = std::move(buffers_.back());
    buffers_.pop_back();
    t.f.resize(n);  // within the capacity: no new allocation
    return t;
}

}  // namespace quillfen::onnx
