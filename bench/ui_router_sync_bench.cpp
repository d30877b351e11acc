// Times what a change of the source selection costs until the native router
// holds the new selection: the change itself (with its store write), the
// clear and the five registrations of 16 KB sources in the real core, with
// the 300 ms settle skipped on a fake clock. A 1 ms timer measures the
// longest stretch for which the UI event loop could not run. Target: under
// 30 ms per change, the event loop never blocked for more than 16 ms.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/wiring/app_objects.hpp"
#include "bridge/native_core_api.hpp"
#include "counting_router_registry.hpp"
#include "event_loop_watch.hpp"
#include "event_wait.hpp"
#include "fake_scheduler.hpp"
#include "real_native_core.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

constexpr int sourceCount = 10;
constexpr int included = 5;
constexpr int changes = 40;

QString sixteenKilobytes(int seed) {
    QString text;
    for (int word = 0; text.size() < 16 * 1024; ++word) {
        text += QStringLiteral("word%1 ").arg((word * 7919 + seed * 104729) % 5000);
    }
    return text.left(16 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The synchronisation's console lines would swamp the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtInfoMsg && type != QtDebugMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    NativeCoreLib::instance().init(realNativeCoreSearch());
    waitForTask(initContextRouter(5));

    TempStoreRoot root;
    auto scheduler = std::make_shared<FakeScheduler>();
    auto registry = std::make_shared<CountingRouterRegistry>(std::make_shared<NativeContextRouterRegistry>());
    AppObjects objects{{.store = storeOn(root), .scheduler = scheduler, .routerRegistry = registry}};
    root.write("context_mode_preference/mode", R"({"value":"none"})");
    QList<QString> ids;
    auto repository = objects.contextSourceRepository();
    for (int i = 0; i < sourceCount; ++i) {
        ContextSource source;
        source.id = QStringLiteral("source-%1").arg(i);
        source.path = QStringLiteral("Source %1").arg(i);
        source.content = sixteenKilobytes(i);
        waitForTask(repository->save(source));
        ids.append(source.id);
    }

    auto selection = objects.contextSession()->mixer();
    auto sources = objects.contextSession()->sourceList();
    processEventsUntil([&] { return sources->sources().size() == sourceCount && !selection->isLoading(); });
    waitForTask(selection->clearAll(ids));
    waitForTask(selection->selectAll(ids.mid(0, included)));
    auto sync = objects.contextRouterSync();
    processEventsUntil([&] { return registry->inFlight() == 0; });

    std::vector<double> times;
    qint64 longestBlock = 0;
    for (int change = 0; change < changes; ++change) {
        // Swap one included source for one that is not: five stay included.
        const QString out = ids[change % sourceCount];
        const QString in = ids[(change + included) % sourceCount];
        EventLoopWatch watch;
        QElapsedTimer elapsed;
        elapsed.start();
        selection->clearAll({out});
        selection->selectAll({in});
        scheduler->advance(ContextRouterSync::settleTime);
        processEventsUntil([&] { return registry->inFlight() == 0; });
        times.push_back(static_cast<double>(elapsed.nsecsElapsed()) / 1e6);
        longestBlock = std::max(longestBlock, watch.longestBlockMs());
    }
    std::sort(times.begin(), times.end());
    std::printf("selection change -> router holds the new selection (%d sources of 16 KB included, %d changes): "
                "median %.2f ms, p90 %.2f ms, max %.2f ms; longest event-loop block %lld ms\n",
                included, changes, times[times.size() / 2], times[times.size() * 9 / 10], times.back(),
                static_cast<long long>(longestBlock));
    return 0;
}
