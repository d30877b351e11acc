#pragma once
// Reads one result message of the core in place: the kind byte first, then
// the value of a success, or the text of an error or a panic, which it raises
// as NativeCoreException or NativeCorePanicException. Bytes that cannot be
// read raise NativeDecodeError.

#include <QString>
#include <cstdint>

#include "bridge/records.hpp"

class ResultReader {
public:
    ResultReader(const std::uint8_t* data, std::int64_t length) : data_(data), length_(length) {}

    // Reads the kind byte; returns only for a success, whose value follows.
    void expectSuccess();

    QString readText();
    ContextAssemblyResult readContextAssemblyResult();

private:
    const std::uint8_t* take(std::int64_t count);
    std::uint8_t readByte();
    bool readFlag() { return readByte() != 0; }
    std::int32_t readInt32();
    std::int32_t readLength();
    float readFloat32();
    WeightedContextEntryFFI readWeightedEntry();

    const std::uint8_t* data_;
    std::int64_t length_;
    std::int64_t position_ = 0;
};
