#pragma once
// Splits a response body that arrives in pieces into UTF-8 decoded lines.
// Lines end at a line feed, a carriage return or both; a line's bytes wait
// until its end has arrived, so a character or a CR LF pair split across two
// reads comes out whole. Malformed UTF-8 in a line, and a line longer than
// maxLineBytes (a body that never ends its line would otherwise be kept
// whole in memory), throw MalformedResponseException. A line of more than
// longLineBytes can be handed over undecoded instead (decoding megabytes
// takes long enough to be done elsewhere, with decodedLine).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <stdexcept>

class MalformedResponseException : public std::runtime_error {
public:
    MalformedResponseException() : std::runtime_error("Malformed UTF-8 in the response body") {}
    explicit MalformedResponseException(const std::string& what) : std::runtime_error(what) {}
};

class StreamLineReader {
public:
    // Receives one decoded line (without its terminator); returns false to stop reading.
    using LineHandler = std::function<bool(const QString& line)>;
    // Receives one line of more than longLineBytes as its bytes, unchecked.
    using LongLineHandler = std::function<bool(QByteArray line)>;

    static constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;
    static constexpr qsizetype longLineBytes = 1024 * 1024;

    // The text of a line's bytes; throws MalformedResponseException for
    // malformed UTF-8.
    static QString decodedLine(QByteArrayView line);

    // Hands every line completed by bytes to onLine. Returns false once onLine
    // has asked to stop; later calls then do nothing.
    bool feed(QByteArrayView bytes, const LineHandler& onLine);

    // Like feed, but hands over at most maxLines lines and returns how many
    // of the bytes it took: the caller keeps the rest and feeds it again
    // later, so that a long burst of lines can be read a part at a time.
    // With onLongLine, lines of more than longLineBytes go there.
    qsizetype feedSome(QByteArrayView bytes, qsizetype maxLines, const LineHandler& onLine,
                       const LongLineHandler& onLongLine = {});

    // The body has ended: hands over the last line when it had no terminator.
    bool finish(const LineHandler& onLine);

private:
    void deliver(QByteArrayView line, const LineHandler& onLine, const LongLineHandler& onLongLine,
                 const QByteArray& gathered = {});
    void refuseOversized(qsizetype lineBytes);

    QByteArray pending_;
    bool skipLineFeed_ = false;  // the previous piece ended in a carriage return
    bool stopped_ = false;
};
