/*
 * Appends values as little-endian bytes at position_, asking the core for a larger block when the
 * current one is full or would be filled; finish() then gives out address, capacity and length
 * once.
 */
#include "bridge/argument_buffer.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bridge/native_core_exceptions.hpp"

namespace {

constexpr std::int32_t initialCapacity = 8;

template <class Integer>
void toLittleEndian(Integer value, std::uint8_t* out) {
    for (std::size_t i = 0; i < sizeof(Integer); ++i) {
        // Shifting the unsigned form fixes the byte order on any machine: 258 as an int32 becomes
        // 2, 1, 0, 0.
        out[i] = static_cast<std::uint8_t>(static_cast<std::make_unsigned_t<Integer>>(value) >> (8 * i));
    }
}

}  // namespace

ArgumentBuffer::ArgumentBuffer(const NativeLibrary& library)
    : library_(library), address_(library.bufferNew()(initialCapacity)), capacity_(initialCapacity) {}

void ArgumentBuffer::growTo(std::int32_t needed) {
    const std::int32_t next = std::max(capacity_ * 2, needed);
    // The block may move, so the address is taken anew; position_ is an offset and stays right.
    address_ = library_.bufferResize()(address_, capacity_, next);
    capacity_ = next;
}

void ArgumentBuffer::writeByte(std::uint8_t byte) {
    if (position_ >= capacity_) {
        growTo(position_ + 1);
    }
    address_[position_++] = byte;
}

void ArgumentBuffer::writeBytes(const void* bytes, std::int32_t count) {
    // An exact fit grows too: 4 bytes at position 4 of 8 ask for 8 and get 16.
    if (position_ + count >= capacity_) {
        growTo(position_ + count);
    }
    if (count > 0) {
        std::memcpy(address_ + position_, bytes, static_cast<std::size_t>(count));
    }
    position_ += count;
}

void ArgumentBuffer::writeFlag(bool value) { writeByte(value ? 1 : 0); }

void ArgumentBuffer::writeInt32(std::int32_t value) {
    std::uint8_t bytes[4];
    toLittleEndian(value, bytes);
    writeBytes(bytes, 4);
}

void ArgumentBuffer::writeFloat32(float value) { writeInt32(std::bit_cast<std::int32_t>(value)); }

void ArgumentBuffer::writeText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The count is of UTF-8 bytes, not of characters: é is written as 2 and then two bytes.
    writeInt32(static_cast<std::int32_t>(utf8.size()));
    writeBytes(utf8.constData(), static_cast<std::int32_t>(utf8.size()));
}

ArgumentBuffer::Block ArgumentBuffer::finish() {
    if (finished_) {
        throw NativeBridgeStateError("The argument buffer was already handed to the native core");
    }
    finished_ = true;
    return Block{address_, capacity_, position_};
}
