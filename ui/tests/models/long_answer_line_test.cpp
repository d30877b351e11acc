// An answer line of megabytes, read by the real answer stream from a fake
// local server: its decoding and reading, copies of megabytes, must not hold
// the event loop's thread.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>
#include <memory>
#include <mutex>

#include "fake_http_server.hpp"
#include "features/models/data/response_stream.hpp"
#include "stream_recorder.hpp"

namespace {

// Holds one reader call: the length of the line it was given, and whether the thread that made the
// call was the application's own.
struct ReadLine {
    qsizetype length;
    bool onLoopThread;
    bool operator==(const ReadLine&) const = default;
};

TEST(LongAnswerLine, IsReadOffTheLoopsThreadInItsPlaceAmongTheLines) {
    // One byte over the limit, the shortest line this test expects to be read on another thread.
    const QByteArray longLine(StreamLineReader::longLineBytes + 1, 'x');
    FakeHttpServer server;
    server.route("/answer", ScriptedResponse{200, {}, {"first\n" + longLine + "\nlast\n"}});
    std::mutex mutex;
    std::vector<ReadLine> read;
    const BodyReader reader{
        QStringLiteral("Test"),
        [&](const QString& line) {
            // The reader is called on more than one thread, so the lock guards the vector here and
            // again in the final comparison.
            const std::lock_guard lock(mutex);
            read.push_back({line.size(), QThread::currentThread() == QCoreApplication::instance()->thread()});
            // The line "last" ends the answer without giving a chunk, so three lines read leave
            // two chunks.
            return line == u"last" ? LineOutcome::end() : LineOutcome::chunk(line);
        },
        [](int, const ErrorBody&) { return std::make_exception_ptr(std::runtime_error("error status")); },
    };
    ResponseStream stream(std::make_shared<QNetworkAccessManager>(), [&](ResponseStream& answer) {
        answer.readBody(answer.client().get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/answer")))), reader);
    });
    StreamRecorder recorder(stream);
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.finishedCount, 1);
    ASSERT_EQ(recorder.chunks.size(), 2);
    EXPECT_EQ(recorder.chunks[0], u"first");
    EXPECT_EQ(recorder.chunks[1].size(), longLine.size());
    const std::lock_guard lock(mutex);
    // The 5 and the 4 are the lengths of "first" and "last". Comparing the whole vector checks the
    // order too: a short line that overtook the long one would fail here.
    const std::vector<ReadLine> expected{{5, true}, {longLine.size(), false}, {4, true}};
    EXPECT_TRUE(read == expected) << "the short lines on the loop's thread, the long one elsewhere, in order";
}

}  // namespace
