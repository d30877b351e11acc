// The message list under load, in the real window on the offscreen platform
// (software renderer):
//   - resident memory when idle with a conversation of 1,000 messages shown
//     (target under 150 MB);
//   - while 2,000 chunks stream into one answer (one chunk every 2 ms), the
//     longest stretch for which the event loop could not run (polish, sync,
//     render, markdown conversion) and the frames drawn (target: no frame
//     over 16 ms);
//   - the same for answers of 15 MB (one line of letters, one line of words,
//     paragraphs in 1 KB chunks) as they stream and when shown again, with
//     the peak resident memory (targets: no block over 100 ms, under 400 MB).
//   ./build/bench/bench_ui_chat_bench

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <functional>
#include <malloc.h>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/qml_engine_setup.hpp"
#include "core/errors/provider_exception.hpp"
#include "core/presentation/growing_markdown.hpp"
#include "event_loop_watch.hpp"
#include "event_wait.hpp"
#include "fake_chat.hpp"
#include "features/models/data/provider_registry.hpp"
#include "headless_defaults.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)
Q_IMPORT_QML_PLUGIN(BrevantisTestingPlugin)

namespace {

long statusKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(field.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

long residentKb() { return statusKb("VmRSS:"); }

// The peak resident memory since the last resetPeak().
long peakKb() { return statusKb("VmHWM:"); }

// From the memory in use now: what earlier sections freed is handed back
// first, so that it does not count in the next peak.
void resetPeak() {
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly)) {
        clearRefs.write("5");
    }
}

void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const char* scene = R"(
import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting
ApplicationWindow {
    id: win
    property var chat
    width: 1400; height: 900; visible: true
    TestChatColumn { anchors.fill: parent; chat: win.chat }
}
)";

// The scene's window with the chat, and the chat scripted by the sections.
struct Scene {
    FakeChat& chat;
    QQuickWindow& window;
};

void idleWithAThousandMessages(Scene& scene) {
    for (int i = 0; i < 1000; ++i) {
        scene.chat.addMessage(i % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant"),
                              QStringLiteral("Message %1 with **markdown**, `code` and a list:\n\n- one\n- two\n").arg(i),
                              i % 2 == 0 ? QString() : QStringLiteral("llama3.2"), i % 2 == 0 ? -1 : 120);
    }
    runEventLoopFor(2000);
    std::printf("idle with 1,000 messages: resident %.1f MB\n", residentKb() / 1024.0);
}

void streamTwoThousandChunks(Scene& scene) {
    scene.chat.addMessage(QStringLiteral("user"), QStringLiteral("Stream a long answer"));
    scene.chat.startSending();
    runEventLoopFor(200);

    int frames = 0;
    const auto counting = QObject::connect(&scene.window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    QElapsedTimer sinceTick;
    qint64 longestBlock = 0;
    std::vector<qint64> gaps;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        gaps.push_back(sinceTick.restart());
        longestBlock = std::max(longestBlock, gaps.back());
    });

    int sent = 0;
    QEventLoop streaming;
    QTimer feeder;
    feeder.setInterval(2);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        scene.chat.streamChunk(sent % 40 == 39 ? QStringLiteral("\n\n") : QStringLiteral("word%1 ").arg(sent));
        if (++sent == 2000) {
            streaming.quit();
        }
    });
    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    probe.start();
    feeder.start();
    streaming.exec();
    runEventLoopFor(100);
    QObject::disconnect(counting);
    scene.chat.finishAnswer(QStringLiteral("llama3.2"));
    std::printf("2,000 chunks streamed in %lld ms: %d frames, longest event-loop block %lld ms (target: 16 ms)\n",
                wall.elapsed(), frames, longestBlock);
    std::sort(gaps.begin(), gaps.end());
    std::printf("  event-loop gaps: median %lld ms, 99th percentile %lld ms, %zd over 16 ms of %zu "
                "(a loaded machine adds its own)\n",
                gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100],
                std::count_if(gaps.begin(), gaps.end(), [](qint64 gap) { return gap > 16; }), gaps.size());

    // The markdown conversion of one update at the end of that answer: the
    // whole text at once, against only its last piece.
    QString answer;
    for (int i = 0; i < 2000; ++i) {
        answer += i % 40 == 39 ? QStringLiteral("\n\n") : QStringLiteral("word%1 ").arg(i);
    }
    const MarkdownColors colors{Qt::black, Qt::lightGray};
    GrowingMarkdown growing;
    (void)growing.segments(answer.left(answer.size() - 20), colors);
    QElapsedTimer convert;
    convert.start();
    (void)markdownSegments(answer, colors);
    const double wholeMs = convert.nsecsElapsed() / 1e6;
    convert.restart();
    (void)growing.segments(answer, colors);
    std::printf("  markdown per update at %lld characters: whole text %.2f ms, last piece only %.2f ms\n",
                static_cast<long long>(answer.size()), wholeMs, convert.nsecsElapsed() / 1e6);
}

// 300,000 characters in chunks of about 7, one chunk per turn of the event
// loop (as a network read hands them over), into a new conversation. The
// rate is printed for every 10,000 chunks as they go.
void streamLongAnswer(Scene& scene, const char* name, const std::function<QString(int)>& chunkAt) {
    constexpr qsizetype answerChars = 300000;
    constexpr int window = 10000;
    scene.chat.clearMessages();
    scene.chat.addMessage(QStringLiteral("user"), QStringLiteral("Stream a very long answer"));
    scene.chat.startSending();
    runEventLoopFor(200);
    resetPeak();

    std::printf("300,000 characters streamed as %s, chunks per second:", name);
    int chunks = 0;
    qsizetype streamed = 0;
    QElapsedTimer wall;
    qint64 windowStartNs = 0;
    QEventLoop streaming;
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        const QString chunk = chunkAt(chunks++);
        scene.chat.streamChunk(chunk);
        streamed += chunk.size();
        if (chunks % window == 0) {
            const qint64 now = wall.nsecsElapsed();
            std::printf(" %.0f", window / ((now - windowStartNs) / 1e9));
            std::fflush(stdout);
            windowStartNs = now;
        }
        if (streamed >= answerChars) {
            streaming.quit();
        }
    });
    EventLoopWatch watch;
    wall.start();
    feeder.start();
    streaming.exec();
    feeder.stop();
    const double seconds = wall.nsecsElapsed() / 1e9;
    runEventLoopFor(200);
    const qint64 longest = watch.longestBlockMs();
    const double busy = watch.longestBusyMs();
    scene.chat.finishAnswer(QStringLiteral("llama3.2"));
    runEventLoopFor(500);
    std::printf(" (each of %d chunks)\n  %d chunks in %.1f s; longest event-loop block %lld ms (busy %.1f ms); "
                "peak resident %.1f MB\n",
                window, chunks, seconds, longest, busy, peakKb() / 1024.0);
}

void streamLongParagraphs(Scene& scene) {
    streamLongAnswer(scene, "paragraphs", [](int i) {
        return i % 60 == 59 ? QStringLiteral("\n\n") : QStringLiteral("word%1 ").arg(i % 100, 2, 10, QLatin1Char('0'));
    });
}

void streamLongCodeBlock(Scene& scene) {
    streamLongAnswer(scene, "one code block", [](int i) {
        if (i == 0) {
            return QStringLiteral("```\n");
        }
        return i % 8 == 7 ? QStringLiteral("x += 1;\n") : QStringLiteral("value%1 ").arg(i % 100, 2, 10, QLatin1Char('0'));
    });
}

// Runs the event loop until the window has settled (no frame for half a
// second; the input's cursor does not blink here); gives when the last frame
// was drawn, in ms since wall started.
qint64 settle(Scene& scene, const QElapsedTimer& wall) {
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    qint64 lastFrameMs = wall.elapsed();
    const auto frames = QObject::connect(&scene.window, &QQuickWindow::frameSwapped, [&] {
        sinceFrame.restart();
        lastFrameMs = wall.elapsed();
    });
    processEventsUntil([&] { return sinceFrame.elapsed() > 500; }, 600000);
    QObject::disconnect(frames);
    return lastFrameMs;
}

// Shows one message in a new conversation, as opening a stored one does, and
// reports the event loop's longest block and the peak memory until the
// window has settled.
void showMessage(Scene& scene, const char* what, const QString& content) {
    scene.chat.clearMessages();
    runEventLoopFor(200);
    resetPeak();
    EventLoopWatch watch;
    QElapsedTimer wall;
    wall.start();
    scene.chat.addMessage(QStringLiteral("user"), QStringLiteral("Hello"));
    scene.chat.addMessage(QStringLiteral("assistant"), content, QStringLiteral("llama3.2"));
    const qint64 lastFrameMs = settle(scene, wall);
    std::printf("%s (%lld characters): shown in full after %lld ms; longest event-loop block %lld ms (busy %.1f ms); "
                "peak resident %.1f MB\n",
                what, static_cast<long long>(content.size()), lastFrameMs, watch.longestBlockMs(),
                watch.longestBusyMs(), peakKb() / 1024.0);
}

// A local server that answers every request with status 503 and body.
class FailingServer {
public:
    explicit FailingServer(QByteArray body) : body_(std::move(body)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    if (request_.contains("\r\n\r\n")) {
                        request_.clear();
                        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/html\r\nContent-Length: " +
                                      QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
                        socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
    QByteArray body_;
    QByteArray request_;
};

// A local server answers 503 with a page of 2 MB; the chat shows the error
// the Ollama client makes of it, as the chat pipeline does.
void showHugeError(Scene& scene) {
    const QByteArray page = "<!DOCTYPE html><html><body><pre>" + QByteArray(2 * 1024 * 1024, 'e') + "</pre></body></html>";
    FailingServer server(page);
    auto client = ProviderRegistry::createProvider(ProviderConfig("not-required", server.baseUrl(), "llama3.2"),
                                                   ModelService::ollama);
    auto stream = client->generateResponse({}, "prompt");
    QString details;
    bool ended = false;
    QObject::connect(stream.get(), &ResponseStream::failed, [&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const ProviderException& failure) {
            details = failure.details().value_or(QString());
        } catch (...) {
        }
        ended = true;
    });
    QObject::connect(stream.get(), &ResponseStream::finished, [&] { ended = true; });
    stream->listen();
    processEventsUntil([&] { return ended; }, 60000);
    std::printf("a 503 answer of %lld bytes: the error's text has %lld characters\n",
                static_cast<long long>(page.size()), static_cast<long long>(details.size()));
    showMessage(scene, "  that error in the chat", QStringLiteral("❌ **Error**: ") + details);
}

void showHugeMessage(Scene& scene) {
    showMessage(scene, "a stored message of one unbroken line", QString(1024 * 1024, u'x'));
}

// An answer of 15 MB streamed in chunks of chunkChars, one per turn of the
// event loop, shown for a second more while it streams (the streaming bubble
// lays out what it shows), then stored; then the same answer shown again, as
// reopening its conversation shows it. Targets: no event-loop block over
// 100 ms, peak resident memory under 400 MB.
void streamHugeAnswer(Scene& scene, const char* name, const QString& answer, qsizetype chunkChars) {
    scene.chat.clearMessages();
    scene.chat.addMessage(QStringLiteral("user"), QStringLiteral("Send a huge answer"));
    scene.chat.startSending();
    runEventLoopFor(200);
    resetPeak();
    EventLoopWatch watch;
    QElapsedTimer wall;
    wall.start();
    qsizetype sent = 0;
    int chunks = 0;
    QEventLoop streaming;
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        scene.chat.streamChunk(answer.mid(sent, chunkChars));
        sent += chunkChars;
        ++chunks;
        if (sent >= answer.size()) {
            streaming.quit();
        }
    });
    feeder.start();
    streaming.exec();
    feeder.stop();
    const qint64 streamedMs = wall.elapsed();
    runEventLoopFor(1000);
    const qint64 streamingBlockMs = watch.longestBlockMs();
    const double streamingBusyMs = watch.longestBusyMs();
    EventLoopWatch storing;
    scene.chat.finishAnswer(QStringLiteral("llama3.2"));
    const qint64 settledMs = settle(scene, wall);
    std::printf("15 MB answer, %s: %d chunks in %lld ms, settled after %lld ms; longest event-loop block while it "
                "streams %lld ms (busy %.1f ms), once stored %lld ms (busy %.1f ms); peak resident %.1f MB "
                "(targets: 100 ms, 400 MB)\n",
                name, chunks, streamedMs, settledMs, streamingBlockMs, streamingBusyMs, storing.longestBlockMs(),
                storing.longestBusyMs(), peakKb() / 1024.0);
    showMessage(scene, "  reopened", answer);
}

QString hugeWords(const QString& between) {
    constexpr qsizetype chars = 15000000;
    QString text;
    text.reserve(chars + 64);
    for (int i = 0; text.size() < chars; ++i) {
        text += QStringLiteral("word%1").arg(i % 1000) + (i % 150 == 149 ? between : QStringLiteral(" "));
    }
    text.truncate(chars);
    return text;
}

void streamHugeAnswers(Scene& scene) {
    showMessage(scene, "an ordinary answer, for comparison", hugeWords(QStringLiteral("\n\n")).left(2000));
    streamHugeAnswer(scene, "one line of letters in one chunk", QString(15000000, u'x'), 15000000);
    streamHugeAnswer(scene, "one line of words in one chunk", hugeWords(QStringLiteral(" ")), 15000000);
    streamHugeAnswer(scene, "paragraphs in 1 KB chunks", hugeWords(QStringLiteral("\n\n")), 1000);
}

}  // namespace

int main(int argc, char** argv) {
    useHeadlessDefaults();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures as they come, also when stopped
    QGuiApplication application(argc, argv);
    useApplicationStyle();
    QGuiApplication::styleHints()->setCursorFlashTime(0);  // a still window settles
    QQmlEngine engine;
    prepareQmlEngine(engine);
    qputenv("QT_LOGGING_RULES", "*.info=false");

    QStringList sections = application.arguments().mid(1);
    if (sections.isEmpty()) {
        sections = {"idle", "stream", "long-stream", "long-code", "error", "huge-message", "huge-answer"};
    }

    FakeChat chat;
    QQmlComponent component(&engine);
    component.setData(scene, QUrl(QStringLiteral("qrc:/bench/ChatScene.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("chat"), QVariant::fromValue(&chat)}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    runEventLoopFor(500);
    std::printf("resident before any message: %.1f MB\n", residentKb() / 1024.0);
    Scene shown{chat, *window};
    const std::pair<const char*, void (*)(Scene&)> all[] = {
        {"idle", &idleWithAThousandMessages}, {"stream", &streamTwoThousandChunks},
        {"long-stream", &streamLongParagraphs}, {"long-code", &streamLongCodeBlock}, {"error", &showHugeError},
        {"huge-message", &showHugeMessage}, {"huge-answer", &streamHugeAnswers},
    };
    for (const auto& [name, run] : all) {
        if (sections.contains(QString::fromLatin1(name))) {
            run(shown);
        }
    }
    return 0;
}
