#include "bridge/wire_writer.hpp"

#include <bit>
#include <limits>
#include <stdexcept>

namespace quillfen::wire {

void Writer::f32(float v) { put_le(std::bit_cast<uint32_t>(v), 4); }

void check_length(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("value too long for the bridge: " + std::to_string(n) + " elements");
    }
}

void Writer::length(size_t n) {
    check_length(n);
    i32(static_cast<int32_t>(n));
}

void Writer::text(std::string_view v) {
    length(v.size());
    // As bytes, so that the insertion is one block copy rather than a loop
    // converting char to uint8_t one at a time.
    const auto* data = reinterpret_cast<const uint8_t*>(v.data());
    bytes_.insert(bytes_.end(), data, data + v.size());
}

}  // namespace quillfen::wire
