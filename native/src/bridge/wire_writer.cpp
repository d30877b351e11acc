/*
 * Rejects element counts above 2147483647, since a larger one would not fit the signed 32-bit
 * length prefix.
 */
#include "bridge/wire_writer.hpp"

#include <limits>
#include <stdexcept>
#include <string>

namespace quillfen::wire {

void check_length(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("value too long for the bridge: " + std::to_string(n) + " elements");
    }
}

}  // namespace quillfen::wire
