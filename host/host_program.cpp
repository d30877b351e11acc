/*
 * Runs the start-up steps in order: names, scene graph backend, data directory, platform services,
 * then the application itself. A PlainException from the directory or service step is logged and
 * ends with exit code 1 before the application runs. Once there is a window, a callback places it,
 * arms a one-time first-frame report and passes it to the caller's hook, if one was given.
 */
#include "host_program.hpp"

#include <QDebug>
#include <QLoggingCategory>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include "app/startup/startup.hpp"
#include "core/platform/platform_registry.hpp"
#include "data_directory.hpp"
#include "platform/register_platform_services.hpp"
#include "window/main_window_placement.hpp"
#include "window/scene_graph_backend.hpp"

// The application's QML module, linked in statically.
Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

// Off unless asked for (QT_LOGGING_RULES="brevantis.host.info=true"): the
// start-up benchmark waits for the first-frame line.
Q_LOGGING_CATEGORY(hostLog, "brevantis.host", QtWarningMsg)

void reportFirstFrame(QQuickWindow& window) {
    // The handler has to disconnect itself, but its connection is known only after connect
    // returns, so both sides share it through a heap-held handle.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [connection] {
        qCInfo(hostLog) << "first frame";
        QObject::disconnect(*connection);
    });
}

}  // namespace

int runHost(int argc, char** argv, const std::function<void(QQuickWindow&)>& whenShown) {
    // Comes first because enterDataDirectory looks up AppDataLocation, whose path contains this
    // name.
    QCoreApplication::setApplicationName(QStringLiteral("brevantis"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.brevantis.Brevantis"));
    QGuiApplication::setQuitOnLastWindowClosed(true);
    chooseSceneGraphBackend();
    try {
        enterDataDirectory();
        registerPlatformServices(PlatformRegistry::instance());
    } catch (const PlainException& error) {
        qCritical().noquote() << error.message();
        return 1;
    }
    return runApplication(argc, argv, [&](QQuickWindow& window) {
        placeMainWindow(window, QGuiApplication::primaryScreen());
        reportFirstFrame(window);
        if (whenShown) {
            whenShown(window);
        }
    });
}
