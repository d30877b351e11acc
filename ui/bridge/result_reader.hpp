#pragma once
// Reads one result message of the core in place: the kind byte first, then
// the value of a success, or the text of an error or a panic, which it raises
// as NativeCoreException or NativeCorePanicException. Bytes that cannot be
// read raise NativeDecodeError. Values are read by type, as ArgumentBuffer
// writes them.

#include <QString>
#include <cstdint>
#include <type_traits>

#include "bridge/record_fields.hpp"

class ResultReader {
public:
    ResultReader(const std::uint8_t* data, std::int64_t length) : data_(data), length_(length) {}

    // Reads the kind byte; returns only for a success, whose value follows.
    void expectSuccess();

    QString readText();

    template <class T>
    T read() {
        if constexpr (std::is_same_v<T, bool>) {
            return readFlag();
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return readInt32();
        } else if constexpr (std::is_same_v<T, double>) {
            return readFloat32();
        } else if constexpr (std::is_same_v<T, QString>) {
            return readText();
        } else if constexpr (quillfen::WireEnum<T>) {
            const std::int32_t number = readInt32();
            if (!quillfen::is_enumerator<T>(number)) {
                throwUnknownEnumerator(number);
            }
            return static_cast<T>(number);
        } else if constexpr (quillfen::is_optional<T>) {
            return readFlag() ? T(read<typename T::value_type>()) : std::nullopt;
        } else if constexpr (isList<T>) {
            T items;
            for (std::int32_t i = 0, count = readLength(); i < count; ++i) {
                items.append(read<typename T::value_type>());
            }
            return items;
        } else {
            T record;
            quillfen::for_each_field<T>([&](const auto& field) {
                record.*field.member = read<typename std::remove_cvref_t<decltype(field)>::Type>();
            });
            return record;
        }
    }

private:
    [[noreturn]] static void throwUnknownEnumerator(std::int32_t number);
    const std::uint8_t* take(std::int64_t count);
    std::uint8_t readByte();
    bool readFlag() { return readByte() != 0; }
    std::int32_t readInt32();
    std::int32_t readLength();
    float readFloat32();

    const std::uint8_t* data_;
    std::int64_t length_;
    std::int64_t position_ = 0;
};
