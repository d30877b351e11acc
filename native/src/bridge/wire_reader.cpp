/*
 * Turns little-endian bytes into numbers and checked text. Each read goes through take, which
 * moves the shared position forward, so values must be read in the order they were written.
 */
#include "bridge/wire_reader.hpp"

#include "common/utf8.hpp"

#include <bit>
#include <cstring>

namespace quillfen::wire {

const uint8_t* Reader::take(size_t n) {
    // Comparing with the remainder cannot wrap, because pos_ never passes size_: at offset 8 of
    // 10, asking for 4 fails as 4 > 2.
    if (n > size_ - pos_) {
        throw DecodeError("argument data ends early: needed " + std::to_string(n) + " bytes at offset " +
                          std::to_string(pos_) + " of " + std::to_string(size_));
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

uint64_t Reader::le(int width) {
    const uint8_t* p = take(static_cast<size_t>(width));
    uint64_t v = 0;
    // Bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
    for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

float Reader::f32() { return std::bit_cast<float>(u32()); }

std::string Reader::text() {
    const int32_t length = i32();
    if (length <= 0) return {};
    const uint8_t* p = take(static_cast<size_t>(length));
    if (!is_valid_utf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(length)))) {
        throw DecodeError("argument text is not valid UTF-8");
    }
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
}

void Reader::finish() const {
    if (pos_ != size_) {
        throw DecodeError("argument data has " + std::to_string(size_ - pos_) + " bytes left over");
    }
}

}  // namespace quillfen::wire
