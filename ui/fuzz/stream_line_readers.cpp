// Feeds a response body to the UI's line reader (the NDJSON framing of the
// local server, and the framing of server-sent events) and reads each line as
// a server-sent event, once whole and once in pieces whose sizes the first two
// bytes choose. Both readings must give the same lines, the same meanings and
// the same failure at the same point.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "features/models/data/server_sent_events.hpp"
#include "features/models/data/stream_line_reader.hpp"

namespace {

const EventFormat& eventFormat() {
    static const EventFormat format{
        QStringLiteral("Fuzz"),
        QStringLiteral("Fuzz API error: "),
        true,
        [](const QJsonObject& payload) { return payload.value(QStringLiteral("text")).toString(); },
        [](const QJsonObject& payload) { return payload.value(QStringLiteral("type")) == QStringLiteral("error"); },
    };
    return format;
}

// Everything a reading produced, in order: each line, what it means, and the
// failure that ended the reading, if one did.
class Transcript {
public:
    bool take(const QString& line) {
        entries_.append(QStringLiteral("line ") + line);
        try {
            const LineOutcome outcome = readEventLine(eventFormat(), line);
            entries_.append(QStringLiteral("outcome %1 ").arg(static_cast<int>(outcome.kind)) + outcome.text);
            return outcome.kind != LineOutcome::Kind::end;
        } catch (const std::exception& error) {
            entries_.append(QStringLiteral("error ") + QString::fromUtf8(error.what()));
            return false;
        }
    }
    void fail(const std::exception& error) { entries_.append(QStringLiteral("failed ") + QString::fromUtf8(error.what())); }
    const QStringList& entries() const { return entries_; }

private:
    QStringList entries_;
};

// Splits the body into pieces of 1 to 64 bytes from a small generator.
class PieceSizes {
public:
    explicit PieceSizes(uint32_t seed) : state_(seed | 1) {}
    size_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return 1 + (state_ >> 24) % 64;
    }

private:
    uint32_t state_;
};

QStringList read(QByteArrayView body, uint32_t seed, bool whole) {
    Transcript transcript;
    StreamLineReader reader;
    const auto onLine = [&transcript](const QString& line) { return transcript.take(line); };
    try {
        bool reading = true;
        if (whole) {
            reading = reader.feed(body, onLine);
        } else {
            PieceSizes sizes(seed);
            for (qsizetype at = 0; reading && at < body.size();) {
                const auto size = std::min<qsizetype>(static_cast<qsizetype>(sizes.next()), body.size() - at);
                reading = reader.feed(body.sliced(at, size), onLine);
                at += size;
            }
        }
        if (reading) reader.finish(onLine);
    } catch (const std::exception& error) {
        transcript.fail(error);
    }
    return transcript.entries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint32_t seed = static_cast<uint32_t>(data[0]) << 8 | data[1];
    const QByteArrayView body(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    if (read(body, seed, true) != read(body, seed, false)) std::abort();
    return 0;
}
