// Time from process start to the first frame of the window, through the
// whole start-up with the real native core and the shipped embedding model
// (its copy into the model directory included on the first run, existing
// copies on later runs). Target: under 1.5 s. Run it a few times; the first
// run after a build also pays for a cold page cache.
//   ./build/bench/bench_ui_startup_bench

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "whole_application.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

// The kernel's process start time (/proc/self/stat) and /proc/uptime are
// seconds apart inside some virtual machines, so the bench starts itself
// once more and measures from just before that exec, dynamic loading and
// static initialisation included.
constexpr const char* kLaunchedAtVariable = "BREVANTIS_BENCH_LAUNCHED_AT_NS";

qint64 nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Milliseconds since the exec that started this run, or -1 when this is the
// first start (which then execs itself and never returns).
double msSinceLaunch(char** argv) {
    const char* launchedAt = std::getenv(kLaunchedAtVariable);
    if (!launchedAt) {
        setenv(kLaunchedAtVariable, std::to_string(nowNs()).c_str(), 1);
        execv("/proc/self/exe", argv);
        std::perror("exec of the bench itself failed");
        std::exit(1);
    }
    return double(nowNs() - std::stoll(launchedAt)) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const double atMain = msSinceLaunch(argv);
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication application(argc, argv);

    QTemporaryDir home;
    // The home page keeps its context mode in the store, whose root is the
    // working directory.
    return runWholeApplication(home.path(), [atMain, &sinceMain](QQuickWindow* window) {
        QObject::connect(window, &QQuickWindow::frameSwapped, [atMain, &sinceMain] {
            std::printf("first frame: %.0f ms after process start (%.0f ms to main, %lld ms from there)\n",
                        atMain + double(sinceMain.elapsed()), atMain, sinceMain.elapsed());
            QGuiApplication::quit();
        });
    });
}
