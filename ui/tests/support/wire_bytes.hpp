/*
 * Calls chain, each appending to one buffer, and the wider fields are built from the narrower
 * ones.
 */
#pragma once
// Builds byte strings in the bridge's field codec, for scripted results and
// expected argument bytes.

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>

class WireBytes {
public:
    WireBytes& byte(std::uint8_t value) {
        bytes_.append(static_cast<char>(value));
        return *this;
    }
    WireBytes& int32(std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first: 258 gives 02 01 00 00. The unsigned cast makes the shift plain
            // for negative values, so -1 gives FF FF FF FF.
            byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        }
        return *this;
    }
    WireBytes& float32(float value) { return int32(std::bit_cast<std::int32_t>(value)); }
    WireBytes& raw(const QByteArray& bytes) {
        bytes_.append(bytes);
        return *this;
    }
    WireBytes& text(const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        // The length counts UTF-8 bytes, not characters: "é" gives 02 00 00 00 C3 A9.
        return int32(static_cast<std::int32_t>(utf8.size())).raw(utf8);
    }

    QByteArray bytes() const { return bytes_; }
    operator QByteArray() const { return bytes_; }

private:
    QByteArray bytes_;
};
