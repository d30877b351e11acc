// Writes screenshots of a scene (a QML file whose root is a page) inside the
// application's window, at 1400x900 and 1000x700, light and dark:
//   ui_screenshot <scene.qml> <output directory> <name>
// gives <name>-1400x900-light.png and so on. Each shot is taken once the
// scene has come to rest, and the tool fails when it does not. Runs on the offscreen platform
// unless another is set (for example xcb under Xvfb).

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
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
// How often the scene is looked at, how many looks in a row must find it
// still (a timer that fires may start the next animation), and how long a
// scene may take to come to rest on a busy machine before the tool gives up.
constexpr int lookIntervalMs = 20;
constexpr int stillLooksNeeded = 5;
constexpr int settleLimitMs = 30000;
// A running one-shot timer this short is a step still to come: a scene's
// next change or a page's short pause; longer ones (a snack bar's lifetime)
// are not. A repeating timer this fast is a scene polling for its data;
// slower ones (a text cursor's blink) go on for ever.
constexpr int pendingTimerMs = 1000;
constexpr int pollingTimerMs = 100;
// Image.Loading and Loader.Loading.
constexpr int loadingStatus = 2;

QString describe(const QObject* object) {
    const QString name = object->objectName();
    return QString::fromLatin1(object->metaObject()->className()) + (name.isEmpty() ? QString() : u' ' + name);
}

// Every object of the window's scene. A page that a StackView made has no
// QObject parent, so the walk follows the item tree as well.
QSet<QObject*> sceneObjects(QQuickWindow* window) {
    QSet<QObject*> seen;
    QList<QObject*> pending{window, window->contentItem()};
    while (!pending.isEmpty()) {
        QObject* object = pending.takeLast();
        if (object == nullptr || seen.contains(object))
            continue;
        seen.insert(object);
        pending.append(object->children());
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems())
                pending.append(child);
        }
    }
    return seen;
}

// Whether the object belongs to an item that is not shown: what moves
// there cannot be seen, and an animator on a hidden item never finishes.
bool hidden(const QObject* object) {
    for (; object != nullptr; object = object->parent()) {
        if (const auto* item = qobject_cast<const QQuickItem*>(object))
            return !item->isVisible();
    }
    return false;
}

// Animation.Infinite: the animation keeps any negative loop count as -1.
bool endless(const QObject* animation) {
    return animation->property("loops").toInt() < 0;
}

// A Behavior is at rest once its property holds the value it was last given.
bool behaviourMoving(const QObject* behaviour) {
    const QVariant target = behaviour->property("targetValue");
    const auto property = behaviour->property("targetProperty").value<QQmlProperty>();
    return target.isValid() && property.isValid() && property.read() != target;
}

// A list's highlight that follows its current item (a tab bar's underline)
// moves by the view's own animation, which no animation object shows: it is
// at rest once it stands where the current item stands.
bool highlightMoving(const QObject* view) {
    if (!view->property("highlightFollowsCurrentItem").toBool())
        return false;
    const auto* highlight = view->property("highlightItem").value<QQuickItem*>();
    const auto* current = view->property("currentItem").value<QQuickItem*>();
    return highlight != nullptr && current != nullptr &&
           (highlight->x() != current->x() || highlight->y() != current->y());
}

// What in the scene still moves or loads: a finite animation or a
// transition that runs, a Behavior short of its target, a list's highlight
// on its way to the current item, an image or loader still loading, a short
// timer still to fire. Endless animations (spinners,
// the typing dots) and a cursor's blink never rest and are not waited for.
QStringList stillMoving(QQuickWindow* window) {
    QStringList moving;
    for (QObject* object : sceneObjects(window)) {
        if (hidden(object))
            continue;
        bool busy = false;
        if (object->inherits("QQuickAbstractAnimation")) {
            busy = object->property("running").toBool() && !object->property("paused").toBool()
                   && !endless(object);
        } else if (object->inherits("QQuickTransition")) {
            busy = object->property("running").toBool();
        } else if (object->inherits("QQuickBehavior")) {
            busy = behaviourMoving(object);
        } else if (object->inherits("QQuickItemView")) {
            busy = highlightMoving(object);
        } else if (object->inherits("QQuickImageBase") || object->inherits("QQuickLoader")) {
            busy = object->property("status").toInt() == loadingStatus;
        } else if (object->inherits("QQmlTimer")) {
            const int limit = object->property("repeat").toBool() ? pollingTimerMs : pendingTimerMs;
            busy = object->property("running").toBool() && object->property("interval").toInt() <= limit;
        }
        if (busy)
            moving.append(describe(object));
    }
    return moving;
}

// Waits until the scene has been still for a few looks in a row; false,
// with what still moves, when it does not come to rest within the limit.
bool settle(QQuickWindow* window, QStringList* moving) {
    QElapsedTimer clock;
    clock.start();
    int stillLooks = 0;
    while (stillLooks < stillLooksNeeded) {
        if (clock.elapsed() > settleLimitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(lookIntervalMs, &loop, &QEventLoop::quit);
        loop.exec();
        *moving = stillMoving(window);
        stillLooks = moving->isEmpty() ? stillLooks + 1 : 0;
    }
    return true;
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
    // A scene that did not load (a missing type, a syntax error) leaves the
    // window's page stack empty: a blank picture must not pass for it.
    auto* pages = window->findChild<QObject*>(QStringLiteral("pages"));
    if (pages == nullptr || pages->property("currentItem").value<QObject*>() == nullptr) {
        std::fprintf(stderr, "%s did not load: see the QML errors above\n", qPrintable(name));
        return 1;
    }
    // The Theme singleton as the window's own QML sees it.
    QQmlExpression themeLookup(qmlContext(window), window, QStringLiteral("Theme"));
    QObject* theme = themeLookup.evaluate().value<QObject*>();
    for (const Shot& shot : shots) {
        theme->setProperty("dark", shot.dark);
        window->resize(shot.width, shot.height);
        QStringList moving;
        if (!settle(window, &moving)) {
            std::fprintf(stderr, "%s at %dx%d did not come to rest within %d ms; still moving: %s\n",
                         qPrintable(name), shot.width, shot.height, settleLimitMs, qPrintable(moving.join(u", ")));
            return 1;
        }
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
