#include "bridge/result_reader.hpp"

#include <QStringDecoder>
#include <bit>

#include "bridge/native_core_exceptions.hpp"
#include "quillfen_native.h"

const std::uint8_t* ResultReader::take(std::int64_t count) {
    if (count > length_ - position_) {
        throw NativeDecodeError("Malformed native result: it ends after " + std::to_string(length_) +
                                " bytes, before the value is complete");
    }
    const std::uint8_t* start = data_ + position_;
    position_ += count;
    return start;
}

std::uint8_t ResultReader::readByte() { return *take(1); }

std::int32_t ResultReader::readInt32() {
    const std::uint8_t* bytes = take(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

float ResultReader::readFloat32() { return std::bit_cast<float>(readInt32()); }

std::int32_t ResultReader::readLength() {
    // The core writes the low 32 bits of a size: a negative value stands for
    // a size of 2 GiB or more, whose bytes follow all the same, so reading it
    // as empty would read the rest of the message out of step.
    const std::int32_t length = readInt32();
    if (length < 0) {
        throw NativeDecodeError("Malformed native result: a negative length or count (" + std::to_string(length) +
                                ")");
    }
    return length;
}

QString ResultReader::readText() {
    const std::int32_t length = readLength();
    if (length == 0) {
        return {};
    }
    const std::uint8_t* bytes = take(length);
    // Stateless: a sequence cut off at the end of the text is an error too.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes, length));
    if (decoder.hasError()) {
        throw NativeDecodeError("Malformed native result: a text is not valid UTF-8");
    }
    return text;
}

void ResultReader::expectSuccess() {
    const std::uint8_t kind = readByte();
    switch (kind) {
        case QUILLFEN_RESULT_SUCCESS:
            return;
        case QUILLFEN_RESULT_ERROR:
            throw NativeCoreException(readText());
        case QUILLFEN_RESULT_STREAM_CLOSED:
            throw NativeDecodeError("The native core closed a stream where a result was due");
        case QUILLFEN_RESULT_PANIC:
            throw NativeCorePanicException(readText());
        default:
            throw NativeDecodeError("Unsupported message (action=" + std::to_string(kind) + ")");
    }
}

void ResultReader::throwUnknownEnumerator(std::int32_t number) {
    throw NativeDecodeError("Malformed native result: unknown enumerator " + std::to_string(number));
}
