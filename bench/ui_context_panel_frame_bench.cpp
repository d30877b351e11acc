// Frame times of the context panel with 200 sources while the weights of an
// assembly arrive: every source gets a new weight at once, the visible tiles
// animate their bars for 500 ms, and each frame is timed from its start to
// its end (sync and render on the GUI thread, the software renderer of the
// headless test runs). The handling of the new weights itself (the list's
// rows and the tiles' bindings) is timed on its own, and the longest block
// of the event loop is reported too. Target: no frame over 16 ms.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/wiring/application_objects.hpp"
#include "app/qml_engine_setup.hpp"
#include "event_loop_watch.hpp"
#include "event_wait.hpp"
#include "fake_scheduler.hpp"
#include "store_on_temp_root.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

constexpr int sourceCount = 200;
constexpr int assemblies = 20;

const char* panelScene = R"(
import QtQuick
import QtQuick.Window
import Brevantis
Window {
    width: 1400
    height: 900
    visible: true
    ContextPanel { anchors.right: parent.right; height: parent.height; open: true }
}
)";

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtInfoMsg && type != QtDebugMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    useApplicationStyle();

    TempStoreRoot root;
    AppParts& parts = applicationObjects().parts();
    parts.store.replace(storeOn(root));
    parts.scheduler.replace(std::make_shared<FakeScheduler>());
    root.write("context_mode_preference/mode", R"({"value":"none"})");
    for (int i = 0; i < sourceCount; ++i) {
        const QString id = QStringLiteral("source-%1").arg(i, 3, 10, QLatin1Char('0'));
        root.write("context_sources/" + id,
                   QStringLiteral(R"({"id":"%1","type":"snippet","path":"Source %2","content":"x","tokenCount":%3})")
                       .arg(id)
                       .arg(i)
                       .arg(100 + i)
                       .toUtf8());
    }
    auto session = applicationObjects().contextSession();
    auto sources = session->sourceList();
    processEventsUntil([&] { return sources->sources().size() == sourceCount; });

    QQmlEngine engine;
    prepareQmlEngine(engine);
    QQmlComponent component(&engine);
    component.setData(panelScene, QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (window == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    std::vector<double> frameMs;
    QElapsedTimer frame;
    bool measuring = false;
    QObject::connect(window, &QQuickWindow::beforeFrameBegin, window, [&] { frame.start(); }, Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::afterFrameEnd, window,
        [&] {
            if (measuring && frame.isValid()) {
                frameMs.push_back(static_cast<double>(frame.nsecsElapsed()) / 1e6);
            }
        },
        Qt::DirectConnection);
    // Let the panel slide open and settle.
    processEventsUntil([] { return false; }, 1000);

    qint64 longestBlock = 0;
    std::vector<double> handlingMs;
    QRandomGenerator random(7);
    for (int round = 0; round < assemblies; ++round) {
        ContextWeights next;
        for (const ContextSource& source : sources->sources()) {
            next.set(source.id, random.generateDouble());
        }
        EventLoopWatch watch;
        measuring = true;
        QElapsedTimer handling;
        handling.start();
        session->showWeights(std::move(next));
        // The panel draws the new rows on the next turn of the loop.
        QCoreApplication::processEvents();
        handlingMs.push_back(static_cast<double>(handling.nsecsElapsed()) / 1e6);
        processEventsUntil([] { return false; }, 700);
        measuring = false;
        longestBlock = std::max(longestBlock, watch.longestBlockMs());
    }

    const double worst = frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
    const auto over = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > 16.0; });
    std::printf("context panel, %d sources, %d weight updates, %zu frames\n", sourceCount, assemblies,
                frameMs.size());
    std::printf("frame time  median %.2f ms  p95 %.2f ms  max %.2f ms  frames over 16 ms: %lld\n",
                percentile(frameMs, 0.5), percentile(frameMs, 0.95), worst, static_cast<long long>(over));
    std::printf("weights handled (list, rows, tile bindings)  median %.2f ms  max %.2f ms\n",
                percentile(handlingMs, 0.5), percentile(handlingMs, 1.0));
    std::printf("longest event-loop block: %lld ms\n", static_cast<long long>(longestBlock));
    return 0;
}
