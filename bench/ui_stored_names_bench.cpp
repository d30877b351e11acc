// The whole application started over a store that holds one conversation
// with a 50 MB title and one preset with a 50 MB name, as a damaged disk or
// another program may leave them: the longest stretch for which the UI event
// loop could not run, from the shown window until ten seconds later (the
// conversation list and the context panel have shown their rows, with the
// sidebar opened), and the process's peak memory. Target: blocks of the
// size of those with an empty store (size 0), peak memory a few hundred MB.
//   ./build/bench/bench_ui_stored_names_bench [megabytes]

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "bench_process.hpp"
#include "event_loop_watch.hpp"
#include "whole_application.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

constexpr int settleMs = 10'000;

// A document whose one text member is `megabytes` MB of one unbroken word,
// written in pieces so that the bench's own peak memory stays low.
void writeDocument(const QString& path, const QByteArray& before, int megabytes, const QByteArray& after) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray piece(1024 * 1024, 'n');
    bool written = file.open(QIODevice::WriteOnly) && file.write(before) == before.size();
    for (int i = 0; written && i < megabytes; ++i) {
        written = file.write(piece) == piece.size();
    }
    if (!written || file.write(after) != after.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

void fillStore(const QString& root, int megabytes) {
    writeDocument(root + "/conversations/c1", R"({"id":"c1","title":")", megabytes,
                  R"(","preferredProvider":null,"preferredModel":null,)"
                  R"("createdAt":1700000000000,"lastModifiedAt":1700000000000})");
    writeDocument(root + "/context_presets/p1", R"({"id":"p1","name":")", megabytes,
                  R"(","sourceIds":[],"description":null,"icon":null,)"
                  R"("createdAt":"2024-01-01T08:00:00.000","updatedAt":"2024-01-01T08:00:00.000"})");
}

}  // namespace

int main(int argc, char** argv) {
    drawOffscreenUnlessTold();
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 50;
    QGuiApplication application(argc, argv);
    printOnlyWarnings();

    QTemporaryDir home;
    fillStore(home.path(), megabytes);
    const long peakBeforeStartMb = peakResidentMb();
    // Watched from the shown window on: the start-up before it (the
    // embedding engine's set-up above all) blocks the same with any store.
    std::optional<EventLoopWatch> watch;
    QElapsedTimer sinceShown;
    const int exitCode = runWholeApplication(home.path(), [&](QQuickWindow* window) {
        watch.emplace();
        sinceShown.start();
        if (auto* homePage = window->contentItem()->findChild<QQuickItem*>("homePage")) {
            homePage->setProperty("sidebarOpen", true);
        }
        QTimer::singleShot(settleMs, [] { QGuiApplication::quit(); });
    });
    if (watch) {
        std::printf("%d MB title and preset name: after the window was shown the event loop was blocked at most "
                    "%lld ms (busy %.0f ms) over %lld ms; peak memory %ld MB (%ld MB before start-up)\n",
                    megabytes, static_cast<long long>(watch->longestBlockMs()), watch->longestBusyMs(),
                    static_cast<long long>(sinceShown.elapsed()), peakResidentMb(), peakBeforeStartMb);
    }
    return exitCode;
}
