// The message list under load, in the real window on the offscreen platform
// (software renderer):
//   - resident memory when idle with a conversation of 1,000 messages shown
//     (target under 150 MB);
//   - while 2,000 chunks stream into one answer (one chunk every 2 ms), the
//     longest stretch for which the event loop could not run (polish, sync,
//     render, markdown conversion) and the frames drawn (target: no frame
//     over 16 ms).
//   ./build/bench/bench_ui_chat_bench

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/qml_engine_setup.hpp"
#include "core/presentation/growing_markdown.hpp"
#include "fake_chat.hpp"
#include "headless_defaults.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)
Q_IMPORT_QML_PLUGIN(BrevantisTestingPlugin)

namespace {

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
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
ApplicationWindow {
    id: win
    property var chat
    width: 1400; height: 900; visible: true
    ChatPanel { anchors.fill: parent; chat: win.chat }
}
)";

}  // namespace

int main(int argc, char** argv) {
    useHeadlessDefaults();
    QGuiApplication application(argc, argv);
    useApplicationStyle();
    QQmlEngine engine;
    prepareQmlEngine(engine);

    FakeChat chat;
    const long beforeKb = residentKb();
    for (int i = 0; i < 1000; ++i) {
        chat.addMessage(i % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant"),
                        QStringLiteral("Message %1 with **markdown**, `code` and a list:\n\n- one\n- two\n").arg(i),
                        i % 2 == 0 ? QString() : QStringLiteral("llama3.2"), i % 2 == 0 ? -1 : 120);
    }
    QQmlComponent component(&engine);
    component.setData(scene, QUrl(QStringLiteral("qrc:/bench/ChatScene.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("chat"), QVariant::fromValue(&chat)}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    runEventLoopFor(2000);
    std::printf("idle with 1,000 messages: resident %.1f MB (%.1f MB before the conversation and window)\n",
                residentKb() / 1024.0, beforeKb / 1024.0);

    chat.addMessage(QStringLiteral("user"), QStringLiteral("Stream a long answer"));
    chat.startSending();
    runEventLoopFor(200);

    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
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
        chat.streamChunk(sent % 40 == 39 ? QStringLiteral("\n\n") : QStringLiteral("word%1 ").arg(sent));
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
    return 0;
}
