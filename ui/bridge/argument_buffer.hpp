#pragma once
// Writes the arguments of one call straight into a block that the core
// allocates (8 bytes at first) and grows through the core's resize entry:
// to twice its capacity, or to the needed size when that is larger. A single
// byte grows the block when the write position has reached the capacity; an
// append of n bytes when the position plus n reaches or passes it. Once
// finished, the block belongs to the core.

#include <QString>
#include <cstdint>
#include <optional>

#include "bridge/native_library.hpp"
#include "bridge/records.hpp"

class ArgumentBuffer {
public:
    struct Block {
        std::uint8_t* address;
        std::int32_t capacity;
        std::int32_t length;
    };

    explicit ArgumentBuffer(const NativeLibrary& library);

    void writeFlag(bool value);
    void writeInt32(std::int32_t value);
    void writeFloat32(float value);
    void writeText(const QString& text);
    void writeOptionalText(const std::optional<QString>& text);
    void writeOptionalInt32(const std::optional<std::int32_t>& value);
    void writeSourceLocks(const QList<SourceLock>& locks);

    // Hands the block over; finishing twice is a NativeBridgeStateError.
    Block finish();

private:
    void writeByte(std::uint8_t byte);
    void writeBytes(const void* bytes, std::int32_t count);
    void growTo(std::int32_t needed);

    const NativeLibrary& library_;
    std::uint8_t* address_;
    std::int32_t capacity_;
    std::int32_t position_ = 0;
    bool finished_ = false;
};
