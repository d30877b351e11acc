/*
 * Drives StreamLineReader with bodies cut in awkward places and checks the lines that come back.
 * Bytes go in through feed, or through feedSome with a limit on lines per call, and a callback
 * takes each line and says whether to go on. What a piece leaves open carries over to the next
 * call, so each body gets its own reader, and finish closes the last line. Broken UTF-8 and
 * over-long lines must end in MalformedResponseException.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QStringList>

#include "features/models/data/stream_line_reader.hpp"

namespace {

// Feeds body in the given pieces and returns the lines read.
QStringList readLines(const QList<QByteArray>& pieces) {
    StreamLineReader reader;
    QStringList lines;
    const auto collect = [&lines](const QString& line) {
        lines.append(line);
        return true;
    };
    for (const QByteArray& piece : pieces) {
        reader.feed(piece, collect);
    }
    // Without this call a last line with no line end, such as "last" in kBody, would be missing.
    reader.finish(collect);
    return lines;
}

// "é" is 2 bytes, "€" 3, "😀" 4: every split point falls inside a character somewhere.
const QByteArray kBody = "data: caf\xC3\xA9\r\n\r\nsecond \xE2\x82\xAC\rthird \xF0\x9F\x98\x80\nlast";
// The empty second line comes from \r\n\r\n, which is two breaks and not four; the lone \r after
// "€" is a break too.
const QStringList kLines{QString::fromUtf8("data: caf\xC3\xA9"), QString(), QString::fromUtf8("second \xE2\x82\xAC"),
                         QString::fromUtf8("third \xF0\x9F\x98\x80"), QStringLiteral("last")};

TEST(StreamLineReader, GivesTheSameLinesWhereverTheBodyIsSplit) {
    EXPECT_EQ(readLines({kBody}), kLines);
    for (qsizetype first = 0; first <= kBody.size(); ++first) {
        // Starting at first rather than after it brings in empty pieces: first == second leaves
        // the middle one empty.
        for (qsizetype second = first; second <= kBody.size(); ++second) {
            const QStringList lines =
                readLines({kBody.left(first), kBody.mid(first, second - first), kBody.mid(second)});
            ASSERT_EQ(lines, kLines) << "split at " << first << " and " << second;
        }
    }
}

TEST(StreamLineReader, ByteByByte) {
    QList<QByteArray> bytes;
    for (char c : kBody) {
        bytes.append(QByteArray(1, c));
    }
    EXPECT_EQ(readLines(bytes), kLines);
}

TEST(StreamLineReader, AFewLinesAtATimeGivesTheSameLines) {
    for (const qsizetype atATime : {1, 2, 3}) {
        StreamLineReader reader;
        QStringList lines;
        const auto collect = [&lines](const QString& line) {
            lines.append(line);
            return true;
        };
        QByteArrayView rest(kBody);
        while (!rest.isEmpty()) {
            const qsizetype before = lines.size();
            // feedSome returns how many bytes it used, so the rest is offered again until the view
            // is empty.
            rest = rest.sliced(reader.feedSome(rest, atATime, collect));
            ASSERT_LE(lines.size() - before, atATime);
        }
        reader.finish(collect);
        EXPECT_EQ(lines, kLines) << atATime << " at a time";
    }
}

TEST(StreamLineReader, CarriageReturnAtThePieceEndIsOneLineBreakWithTheNextLineFeed) {
    // "a\r" ends a, and the \n opening the next piece belongs to that same break. After "b\r" the
    // lone "\r" ends an empty line, and the final "\n" adds nothing.
    EXPECT_EQ(readLines({"a\r", "\nb\r", "\r", "\n"}), (QStringList{"a", "b", ""}));
}

TEST(StreamLineReader, MalformedUtf8Throws) {
    for (const QByteArray& bad : {QByteArray("ok\n\xC3(\n"), QByteArray("\xED\xA0\x80\n"),  // surrogate
                                  QByteArray("\xC0\xAF\n"),                                 // overlong
                                  QByteArray("cut \xE2\x82")}) {                           // cut at the end
        // readLines runs both feed and finish, so a throw from either counts; the body cut inside
        // "€" has no line end.
        EXPECT_THROW(readLines({bad}), MalformedResponseException) << bad.toHex().toStdString();
    }
}

TEST(StreamLineReader, StopsWhenAskedAndIgnoresTheRest) {
    StreamLineReader reader;
    QStringList lines;
    const auto stopAtB = [&lines](const QString& line) {
        lines.append(line);
        return line != QLatin1String("b");
    };
    EXPECT_FALSE(reader.feed("a\nb\nc\n", stopAtB));
    // A stop lasts: later pieces return false as well, and neither c nor d reaches the callback.
    EXPECT_FALSE(reader.feed("d\n", stopAtB));
    EXPECT_EQ(lines, (QStringList{"a", "b"}));
}

}  // namespace

namespace {

// A body that never ends its line must not be kept whole in memory.
TEST(StreamLineReader, ALineLongerThanTheCapThrows) {
    const auto collect = [](const QString&) { return true; };
    StreamLineReader growing;
    const QByteArray mebibyte(1024 * 1024, 'x');
    // This lands exactly on the cap only while maxLineBytes is a whole number of mebibytes;
    // otherwise the last piece would pass it inside the loop.
    for (qsizetype kept = 0; kept < StreamLineReader::maxLineBytes; kept += mebibyte.size()) {
        ASSERT_TRUE(growing.feed(mebibyte, collect));
    }
    EXPECT_THROW(growing.feed("y", collect), MalformedResponseException);

    StreamLineReader whole;
    EXPECT_THROW(whole.feed(QByteArray(StreamLineReader::maxLineBytes + 1, 'x') + "\n", collect),
                 MalformedResponseException);

    StreamLineReader atTheCap;
    QStringList lines;
    atTheCap.feed(QByteArray(StreamLineReader::maxLineBytes, 'x') + "\nnext\n", [&lines](const QString& line) {
        lines.append(line.left(4));
        return true;
    });
    EXPECT_EQ(lines, (QStringList{"xxxx", "next"}));
}

// A line of more than longLineBytes goes to the long-line handler as its
// bytes, undecoded, whether it came in one piece or in many; the lines
// around it are decoded as ever.
TEST(StreamLineReader, ALongLineGoesOverAsItsBytes) {
    const QByteArray longLine(StreamLineReader::longLineBytes + 1, 'x');
    const QByteArray body = "short\n" + longLine + "\nafter\n";
    for (const qsizetype piece : {body.size(), qsizetype(64 * 1024), qsizetype(7)}) {
        StreamLineReader reader;
        QStringList lines;
        QList<QByteArray> longLines;
        for (qsizetype at = 0; at < body.size(); at += piece) {
            QByteArrayView rest = QByteArrayView(body).sliced(at, std::min(piece, body.size() - at));
            while (!rest.isEmpty()) {
                // With a limit of one line, a piece holding several lines takes several calls.
                rest = rest.sliced(reader.feedSome(
                    rest, 1,
                    [&lines](const QString& line) {
                        lines.append(line);
                        return true;
                    },
                    [&longLines](QByteArray line) {
                        longLines.append(std::move(line));
                        return true;
                    }));
            }
        }
        // No finish is needed here, because the body closes "after" with its own \n.
        EXPECT_EQ(lines, (QStringList{"short", "after"})) << "in pieces of " << piece;
        EXPECT_EQ(longLines, QList<QByteArray>{longLine}) << "in pieces of " << piece;
    }
}

}  // namespace
