#pragma once
// Writes the arguments of one call straight into a block that the core
// allocates (8 bytes at first) and grows through the core's resize entry:
// to twice its capacity, or to the needed size when that is larger. A single
// byte grows the block when the write position has reached the capacity; an
// append of n bytes when the position plus n reaches or passes it. Once
// finished, the block belongs to the core. Values are written by type:
// records as their fields in order, optionals behind a presence byte, lists
// behind an i32 count, enumerations as i32 and doubles as 32-bit floats.

#include <QString>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "bridge/native_library.hpp"
#include "bridge/record_fields.hpp"

class ArgumentBuffer {
public:
    struct Block {
        std::uint8_t* address;
        std::int32_t capacity;
        std::int32_t length;
    };

    explicit ArgumentBuffer(const NativeLibrary& library);

    template <class T>
    void write(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            writeFlag(value);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            writeInt32(value);
        } else if constexpr (std::is_same_v<T, double>) {
            writeFloat32(static_cast<float>(value));
        } else if constexpr (std::is_same_v<T, QString>) {
            writeText(value);
        } else if constexpr (quillfen::WireEnum<T>) {
            writeInt32(static_cast<std::int32_t>(value));
        } else if constexpr (quillfen::is_optional<T>) {
            writeFlag(value.has_value());
            if (value) {
                write(*value);
            }
        } else if constexpr (isList<T>) {
            writeInt32(static_cast<std::int32_t>(value.size()));
            for (const auto& item : value) {
                write(item);
            }
        } else {
            quillfen::for_each_field<T>([&](const auto& field) { write(value.*field.member); });
        }
    }

    // Hands the block over; finishing twice is a NativeBridgeStateError.
    Block finish();

private:
    void writeFlag(bool value);
    void writeInt32(std::int32_t value);
    void writeFloat32(float value);
    void writeText(const QString& text);
    void writeByte(std::uint8_t byte);
    void writeBytes(const void* bytes, std::int32_t count);
    void growTo(std::int32_t needed);

    const NativeLibrary& library_;
    std::uint8_t* address_;
    std::int32_t capacity_;
    std::int32_t position_ = 0;
    bool finished_ = false;
};
