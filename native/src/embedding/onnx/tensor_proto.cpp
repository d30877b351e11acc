/*
 * Converts a protobuf tensor in a fixed order: refuse storage forms it cannot read, map the
 * element type, count the elements of the declared dimensions, then fill the matching buffer from
 * raw bytes or from a typed field. Either source must match that count before the buffer is
 * resized, so a mismatch throws EvalError without allocating. The raw path empties the proto, so
 * those bytes can be converted only once.
 */
#include "embedding/onnx/tensor_proto.hpp"

#include <cstring>

namespace quillfen::onnx {

namespace {

size_t element_bytes(DType dtype) {
    switch (dtype) {
    case DType::Float: return sizeof(float);
    case DType::Int64: return sizeof(int64_t);
    case DType::Bool: return 1;
    }
    return 1;
}

template <typename T, typename Field>
void copy_typed_field(std::vector<T>& out, const Field& field, size_t count, const std::string& what) {
    if (static_cast<size_t>(field.size()) != count)
        throw EvalError(what + ": " + std::to_string(field.size()) + " values for " + std::to_string(count) +
                        " elements");
    out.resize(count);
    // The index cast cannot overflow, since count equals the field's own int size.
    for (size_t k = 0; k < count; ++k) out[k] = static_cast<T>(field.Get(static_cast<int>(k)));
}

}  // namespace

DType dtype_from_onnx(int32_t onnx_type, const std::string& what) {
    switch (onnx_type) {
    case ::onnx::TensorProto::FLOAT: return DType::Float;
    case ::onnx::TensorProto::INT64: return DType::Int64;
    case ::onnx::TensorProto::BOOL: return DType::Bool;
    default: break;
    }
    throw EvalError(what + ": unsupported element type " + std::to_string(onnx_type) +
                    " (supported: float32, int64, bool)");
}

Tensor tensor_from_proto(::onnx::TensorProto& proto) {
    const std::string what = "tensor '" + proto.name() + "'";
    if (proto.data_location() == ::onnx::TensorProto::EXTERNAL || proto.external_data_size() > 0)
        throw EvalError(what + ": external data is not supported; embed the weights in the model file");
    if (proto.has_segment()) throw EvalError(what + ": segmented tensors are not supported");

    Tensor t;
    t.dtype = dtype_from_onnx(proto.data_type(), what);
    t.shape.assign(proto.dims().begin(), proto.dims().end());
    const auto count = static_cast<size_t>(element_count(t.shape));

    if (proto.has_raw_data()) {
        std::string raw = std::move(*proto.mutable_raw_data());
        proto.clear_raw_data();
        // A float32 tensor of shape [2, 3] needs 6 * 4 = 24 bytes.
        const size_t expected = count * element_bytes(t.dtype);
        if (raw.size() != expected)
            throw EvalError(what + ": " + std::to_string(raw.size()) + " bytes of data for shape " +
                            shape_text(t.shape) + " (expected " + std::to_string(expected) + ")");
        visit_dtype(t.dtype, [&](auto zero) {
            auto& out = values<decltype(zero)>(t);
            out.resize(count);
            // An empty vector may return a null pointer, which memcpy must not be given even for
            // zero bytes.
            if (count) std::memcpy(out.data(), raw.data(), expected);
        });
        // Any nonzero byte becomes 1, so a stored 2 and a stored 1 are the same true value.
        if (t.dtype == DType::Bool)
            for (auto& v : t.b) v = v != 0;
        return t;
    }
    switch (t.dtype) {
    case DType::Float: copy_typed_field(t.f, proto.float_data(), count, what); break;
    case DType::Int64: copy_typed_field(t.i, proto.int64_data(), count, what); break;
    case DType::Bool:
        // ONNX has no bool field of its own and keeps such values in int32_data.
        copy_typed_field(t.b, proto.int32_data(), count, what);
        for (auto& v : t.b) v = v != 0;
        break;
    }
    return t;
}

}  // namespace quillfen::onnx
