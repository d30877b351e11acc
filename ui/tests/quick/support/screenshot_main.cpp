// Writes screenshots of a scene (a QML file whose root is a page) inside the
// application's window, at 1400x900 and 1000x700, light and dark:
//   ui_screenshot <scene.qml> <output directory> <name>
// gives <name>-1400x900-light.png and so on. Runs on the offscreen platform
// unless another is set (for example xcb under Xvfb).

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <memory>

#include "app/qml_engine_setup.hpp"
#include "headless_defaults.hpp"
#include "test_platform_services.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)
Q_IMPORT_QML_PLUGIN(BrevantisTestingPlugin)

namespace {

struct Shot {
    int width;
    int height;
    bool dark;
};

constexpr Shot shots[] = {{1400, 900, false}, {1400, 900, true}, {1000, 700, false}, {1000, 700, true}};
// Long enough for the entrance and theme animations to end.
constexpr int settleMs = 900;

void settle() {
    QEventLoop loop;
    QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    useHeadlessDefaults();
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: ui_screenshot <scene.qml> <output directory> <name>\n");
        return 2;
    }
    const QString scene = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(output.path());

    registerTestPlatformServices();
    useApplicationStyle();
    QQmlEngine engine;
    prepareQmlEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Brevantis/app/qml/AppWindow.qml")));
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("initialPage"), QUrl::fromLocalFile(scene)}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // The Theme singleton as the window's own QML sees it.
    QQmlExpression themeLookup(qmlContext(window), window, QStringLiteral("Theme"));
    QObject* theme = themeLookup.evaluate().value<QObject*>();
    for (const Shot& shot : shots) {
        theme->setProperty("dark", shot.dark);
        window->resize(shot.width, shot.height);
        settle();
        const QString file = output.filePath(QStringLiteral("%1-%2x%3-%4.png")
                                                 .arg(name)
                                                 .arg(shot.width)
                                                 .arg(shot.height)
                                                 .arg(shot.dark ? u"dark" : u"light"));
        if (!window->grabWindow().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
