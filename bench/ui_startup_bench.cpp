// Time from process start to the first frame of the window, through the
// whole start-up with the real native core and the shipped embedding model
// (its copy into the model directory included on the first run, existing
// copies on later runs). Target: under 1.5 s. Run it a few times; the first
// run after a build also pays for a cold page cache.
//   ./build/bench/bench_ui_startup_bench

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <unistd.h>

#include "app/analytics/local_analytics_recorder.hpp"
#include "app/startup/asset_root.hpp"
#include "app/startup/startup.hpp"
#include "core/state/async_value_notifier.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

// Milliseconds since the kernel started this process (/proc/self/stat).
double msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();  // field 22 of the whole line
    const double nowSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return (nowSeconds - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const double atMain = msSinceProcessStart();
    QElapsedTimer sinceMain;
    sinceMain.start();

    QTemporaryDir home;
    // The home page keeps its context mode in the store, whose root is the
    // working directory.
    QDir::setCurrent(home.path());
    addLocalAnalytics(PlatformRegistry::instance());
    EmbeddingModelV2 model(modelAssetRoot(AssetLayout::ofThisProgram()),
                           [models = home.filePath(QStringLiteral("models"))] { return models; });
    LibrarySearch search;
    search.developmentDirectory = QFileInfo(QStringLiteral(QUILLFEN_NATIVE_LIBRARY)).absolutePath();
    Startup startup({search, &model});
    int exitCode = 0;
    QTimer::singleShot(0, [&] {
        [](Startup& startup, int& exitCode, const QElapsedTimer& sinceMain, double atMain) -> QCoro::Task<> {
            try {
                co_await startup.run();
                QObject::connect(startup.window(), &QQuickWindow::frameSwapped, [&] {
                    std::printf("first frame: %.0f ms after process start (%.0f ms before the application object, %lld ms from there)\n",
                                atMain + double(sinceMain.elapsed()), atMain, sinceMain.elapsed());
                    QGuiApplication::quit();
                });
            } catch (...) {
                std::fprintf(stderr, "start-up failed: %s\n", qPrintable(asyncErrorText(std::current_exception())));
                exitCode = 1;
                QGuiApplication::quit();
            }
        }(startup, exitCode, sinceMain, atMain);
    });
    QGuiApplication::exec();
    startup.shutDown();
    return exitCode;
}
