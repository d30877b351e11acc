#pragma once
// The evaluator's tensors: a shape and a dense row-major buffer of one of the
// three element types a sentence-embedding graph computes with.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillfen::onnx {

enum class DType { Float, Int64, Bool };

using Shape = std::vector<int64_t>;

// Raised by the evaluator's internals; the model boundary turns it into an Error.
class EvalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More elements than this in one tensor is treated as a malformed model rather
// than an allocation to attempt (4 GiB of floats).
inline constexpr int64_t kMaxElements = int64_t{1} << 30;

// The most elements one tensor may have on this thread: kMaxElements, or less
// while an ElementLimit is in force (an evaluation under a memory budget).
int64_t max_elements();

// Lowers max_elements() on the constructing thread for its lifetime, so that a
// tensor an evaluation cannot afford is refused before it is allocated.
class ElementLimit {
public:
    explicit ElementLimit(int64_t elements);
    ~ElementLimit();
    ElementLimit(const ElementLimit&) = delete;
    ElementLimit& operator=(const ElementLimit&) = delete;

private:
    int64_t previous_;
};

// Number of elements of a shape; fails on negative dimensions, overflow, or
// more than max_elements().
int64_t element_count(const Shape& shape);

std::string shape_text(const Shape& shape);
const char* dtype_name(DType dtype);

struct Tensor {
    DType dtype = DType::Float;
    Shape shape;
    std::vector<float> f;
    std::vector<int64_t> i;
    std::vector<uint8_t> b;

    static Tensor zeros(DType dtype, Shape shape);
    static Tensor of_floats(Shape shape, std::vector<float> values);
    static Tensor of_ints(Shape shape, std::vector<int64_t> values);

    size_t size() const;
    // The bytes its values take.
    size_t bytes() const;
    int64_t rank() const { return static_cast<int64_t>(shape.size()); }
    // Values of an int64 tensor (shape inputs such as Reshape's target).
    const std::vector<int64_t>& ints(const char* what) const;
    const std::vector<float>& floats(const char* what) const;
};

using TensorPtr = std::shared_ptr<Tensor>;

template <typename T>
std::vector<T>& values(Tensor& t);
template <>
inline std::vector<float>& values<float>(Tensor& t) { return t.f; }
template <>
inline std::vector<int64_t>& values<int64_t>(Tensor& t) { return t.i; }
template <>
inline std::vector<uint8_t>& values<uint8_t>(Tensor& t) { return t.b; }

template <typename T>
const std::vector<T>& values(const Tensor& t) { return values<T>(const_cast<Tensor&>(t)); }

// Calls fn with a value of the C++ element type of dtype (float, int64_t, uint8_t).
template <typename Fn>
decltype(auto) visit_dtype(DType dtype, Fn&& fn) {
    switch (dtype) {
    case DType::Float: return fn(float{});
    case DType::Int64: return fn(int64_t{});
    case DType::Bool: break;
    }
    return fn(uint8_t{});
}

// Resolves a possibly negative axis against a rank; fails when out of range.
int64_t normalize_axis(int64_t axis, int64_t rank, const char* op);

}  // namespace quillfen::onnx
