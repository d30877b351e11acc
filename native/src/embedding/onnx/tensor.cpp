/*
 * Builds and checks the evaluator's tensors, throwing EvalError on a bad shape before any buffer
 * is sized from it. Zero-filled tensors and those made from given values both pass through
 * element_count, whose limit is a per-thread value that ElementLimit lowers and then restores. The
 * dtype decides which of the three buffers is read or filled, so it has to agree with the vector
 * that holds the values.
 */
#include "embedding/onnx/tensor.hpp"

#include <algorithm>

namespace quillfen::onnx {

namespace {

thread_local int64_t element_limit = kMaxElements;

}  // namespace

int64_t max_elements() { return element_limit; }

ElementLimit::ElementLimit(int64_t elements) : previous_(element_limit) {
    // Taking the minimum lets a nested limit only tighten: with 1000 in force, asking for 5000
    // keeps 1000.
    element_limit = std::min(elements, previous_);
}

ElementLimit::~ElementLimit() { element_limit = previous_; }

int64_t element_count(const Shape& shape) {
    const int64_t limit = max_elements();
    int64_t count = 1;
    for (int64_t dim : shape) {
        if (dim < 0) throw EvalError("negative dimension in shape " + shape_text(shape));
        // Dividing first keeps the product from overflowing: under a limit of 100, shape [30, 4]
        // fails because 30 > 100 / 4. A zero dimension skips the division and makes the count 0;
        // an empty shape, a scalar, counts 1.
        if (dim != 0 && count > limit / dim)
            throw EvalError("tensor of shape " + shape_text(shape) + " is too large (more than " +
                            std::to_string(limit) + " elements)");
        count *= dim;
    }
    return count;
}

std::string shape_text(const Shape& shape) {
    std::string out = "[";
    for (size_t k = 0; k < shape.size(); ++k) {
        if (k) out += ", ";
        out += std::to_string(shape[k]);
    }
    return out + "]";
}

const char* dtype_name(DType dtype) {
    switch (dtype) {
    case DType::Float: return "float32";
    case DType::Int64: return "int64";
    case DType::Bool: return "bool";
    }
    return "?";
}

Tensor Tensor::zeros(DType dtype, Shape shape) {
    Tensor t;
    t.dtype = dtype;
    // Counted before the shape is moved away, and before anything is allocated.
    const auto n = static_cast<size_t>(element_count(shape));
    t.shape = std::move(shape);
    visit_dtype(dtype, [&](auto zero) { values<decltype(zero)>(t).assign(n, zero); });
    return t;
}

namespace {

template <typename T>
Tensor filled(DType dtype, Shape shape, std::vector<T> data) {
    if (static_cast<int64_t>(data.size()) != element_count(shape))
        throw EvalError(std::to_string(data.size()) + " values do not fill shape " + shape_text(shape));
    Tensor t;
    t.dtype = dtype;
    t.shape = std::move(shape);
    values<T>(t) = std::move(data);
    return t;
}

}  // namespace

Tensor Tensor::of_floats(Shape shape, std::vector<float> data) { return filled(DType::Float, std::move(shape), std::move(data)); }

Tensor Tensor::of_ints(Shape shape, std::vector<int64_t> data) { return filled(DType::Int64, std::move(shape), std::move(data)); }

size_t Tensor::size() const {
    return visit_dtype(dtype, [&](auto zero) { return values<decltype(zero)>(*this).size(); });
}

size_t Tensor::bytes() const {
    return f.size() * sizeof(float) + i.size() * sizeof(int64_t) + b.size() * sizeof(uint8_t);
}

const std::vector<int64_t>& Tensor::ints(const char* what) const {
    if (dtype != DType::Int64) throw EvalError(std::string(what) + " must be int64, got " + dtype_name(dtype));
    return i;
}

const std::vector<float>& Tensor::floats(const char* what) const {
    if (dtype != DType::Float) throw EvalError(std::string(what) + " must be float32, got " + dtype_name(dtype));
    return f;
}

int64_t normalize_axis(int64_t axis, int64_t rank, const char* op) {
    if (axis < -rank || axis >= rank)
        throw EvalError(std::string(op) + ": axis " + std::to_string(axis) + " is out of range for rank " +
                        std::to_string(rank));
    // For rank 3, -1 becomes 2 and -3 becomes 0; rank 0 accepts no axis.
    return axis < 0 ? axis + rank : axis;
}

}  // namespace quillfen::onnx
