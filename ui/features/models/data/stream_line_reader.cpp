/*
 * Cuts the incoming bytes into lines and passes each to a handler, keeping the unfinished tail in
 * pending_ until a later feed or finish completes it. A handler that returns false, an oversized
 * line or malformed UTF-8 sets stopped_, which nothing resets, so one reader serves one body.
 */
#include "features/models/data/stream_line_reader.hpp"

#include <limits>

#include "features/models/data/utf8_validation.hpp"

bool StreamLineReader::feed(QByteArrayView bytes, const LineHandler& onLine) {
    feedSome(bytes, std::numeric_limits<qsizetype>::max(), onLine);
    return !stopped_;
}

qsizetype StreamLineReader::feedSome(QByteArrayView bytes, qsizetype maxLines, const LineHandler& onLine,
                                     const LongLineHandler& onLongLine) {
    qsizetype start = 0;
    if (skipLineFeed_ && !bytes.isEmpty()) {
        skipLineFeed_ = false;
        if (bytes.front() == '\n') {
            start = 1;
        }
    }
    qsizetype lines = 0;
    for (qsizetype i = start; i < bytes.size() && !stopped_ && lines < maxLines; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r') {
            continue;
        }
        const QByteArrayView piece = bytes.sliced(start, i - start);
        if (pending_.isEmpty()) {
            deliver(piece, onLine, onLongLine);
        } else {
            pending_.append(piece);
            const QByteArray line = std::exchange(pending_, QByteArray());
            deliver(line, onLine, onLongLine, line);
        }
        ++lines;
        if (c == '\r') {
            // Whether a line feed follows is not known yet, so the line goes out now and the next
            // feed drops a leading one: "a\r" then "\nb" delivers "a" and leaves "b" pending, with
            // no empty line between.
            if (i + 1 == bytes.size()) {
                skipLineFeed_ = true;
            } else if (bytes[i + 1] == '\n') {
                ++i;
            }
        }
        start = i + 1;
    }
    if (stopped_) {
        return bytes.size();
    }
    // With maxLines 1, "a\nb\n" returns 2, the offset of "b".
    if (lines == maxLines) {
        return start;  // the rest is the caller's to feed again
    }
    if (start < bytes.size()) {
        // Checked before the append, so a line that never ends is refused before its excess bytes
        // are stored.
        refuseOversized(pending_.size() + (bytes.size() - start));
        pending_.append(bytes.sliced(start));
    }
    return bytes.size();
}

void StreamLineReader::refuseOversized(qsizetype lineBytes) {
    if (lineBytes > maxLineBytes) {
        stopped_ = true;
        pending_.clear();
        throw MalformedResponseException("A line of the response body is longer than 16 MiB");
    }
}

bool StreamLineReader::finish(const LineHandler& onLine) {
    if (!stopped_ && !pending_.isEmpty()) {
        const QByteArray line = std::exchange(pending_, QByteArray());
        // No long-line handler is passed, so a last line without a terminator is decoded on the
        // calling thread whatever its length.
        deliver(line, onLine, {});
    }
    return !stopped_;
}

QString StreamLineReader::decodedLine(QByteArrayView line) {
    if (!isValidUtf8(line)) {
        throw MalformedResponseException();
    }
    return QString::fromUtf8(line);
}

// A long line goes over as its bytes: those gathered from several pieces
// when there are, shared, or else a copy of the piece.
void StreamLineReader::deliver(QByteArrayView line, const LineHandler& onLine, const LongLineHandler& onLongLine,
                               const QByteArray& gathered) {
    refuseOversized(line.size());
    if (onLongLine && line.size() > longLineBytes) {
        stopped_ = !onLongLine(gathered.isEmpty() ? line.toByteArray() : gathered);
        return;
    }
    QString text;
    try {
        text = decodedLine(line);
    } catch (const MalformedResponseException&) {
        // Set before rethrowing, so later calls deliver nothing after the malformed line.
        stopped_ = true;
        throw;
    }
    stopped_ = !onLine(text);
}
