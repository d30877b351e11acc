/*
 * Takes the process from an empty event loop to a shown window and back down again. runApplication
 * queues Startup::run on the loop; run prepares the services in order, lets the root view load in
 * the background while the embedding engine blocks this thread, then creates the window. An
 * exception on the way ends the loop with exit code 1. shutDown follows in either case.
 */
#include "app/startup/startup.hpp"

#include <QCoroSignal>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QTimer>

#include "app/qml_engine_setup.hpp"
#include "app/startup/framework_message_filter.hpp"
#include "app/startup/large_allocations.hpp"
#include "app/wiring/application_objects.hpp"
#include "bridge/native_core_api.hpp"
#include "bridge/native_core_lib.hpp"
#include "core/platform/usage_analytics.hpp"
#include "core/presentation/masked_text_accessibility.hpp"
#include "core/errors/failure_text.hpp"

namespace {

constexpr int routerEntries = 5;
const QUrl rootView(QStringLiteral("qrc:/Brevantis/app/qml/AppWindow.qml"));

}  // namespace

QCoro::Task<> Startup::run() {
    returnLargeAllocationsToTheSystem();
    installFrameworkMessageFilter();
    // Moves the parts out of the settings, so run can be called only once.
    beginApplicationObjects(std::move(settings_.parts));
    PlatformRegistry::instance().get<AnalyticsSetup>()->setUp(AnalyticsOptions::fromBuild());
    NativeCoreLib::instance().init(settings_.librarySearch);
    loadRootView();
    settings_.embeddingModel->initialize();
    co_await createContextRouter();
    co_await showRootView();
}

void Startup::loadRootView() {
    useApplicationStyle();
    engine_ = std::make_unique<QQmlEngine>();
    prepareQmlEngine(*engine_);
    rootComponent_ = std::make_unique<QQmlComponent>(engine_.get());
    rootComponent_->loadUrl(rootView, QQmlComponent::Asynchronous);
}

QCoro::Task<> Startup::createContextRouter() {
    try {
        const QString answer = co_await initContextRouter(routerEntries);
        qInfo().noquote() << QStringLiteral("🧠 Context Router: ") + answer;
    } catch (...) {
        qInfo().noquote() << QStringLiteral("⚠️ Context Router init failed: ") +
                                 asyncErrorText(std::current_exception());
    }
}

QCoro::Task<> Startup::showRootView() {
    // Tested before waiting, because a component that has already finished loading sends no
    // further signal. A load error also ends the loop; create() then gives null and errorString()
    // the reason.
    while (rootComponent_->isLoading()) {
        co_await qCoro(rootComponent_.get(), &QQmlComponent::statusChanged);
    }
    window_ = qobject_cast<QQuickWindow*>(rootComponent_->create());
    if (window_ == nullptr) {
        throw std::runtime_error(rootComponent_->errorString().toStdString());
    }
    // Before any key field exists (they come with the settings page and the
    // key dialog), after the window that brought Qt Quick's interfaces.
    maskHiddenTextForAssistiveTechnology();
    // The router synchronisation exists from the root view's first build on.
    applicationObjects().contextRouterSync();
    applicationObjects().analytics()->logAppOpen();
}

void Startup::shutDown() {
    // The window goes before the component and engine it came from, and the application's objects
    // go after them, because the QML singletons point at those objects without owning them.
    delete window_;
    window_ = nullptr;
    rootComponent_.reset();
    engine_.reset();
    endApplicationObjects();
    NativeCoreLib::instance().stop();
}

int runApplication(int argc, char** argv, const std::function<void(QQuickWindow&)>& whenShown) {
    QGuiApplication application(argc, argv);
    Startup startup;
    int exitCode = 0;
    // Queued so that start-up runs inside the event loop: exit() has no effect before exec() has
    // begun.
    QTimer::singleShot(0, [&] {
        // Captures nothing, because the closure is gone at the first suspension while the
        // coroutine lives on. Its parameters refer to locals of runApplication, which outlast the
        // loop.
        [](Startup& startup, int& exitCode, const std::function<void(QQuickWindow&)>& whenShown) -> QCoro::Task<> {
            try {
                co_await startup.run();
                if (whenShown) {
                    whenShown(*startup.window());
                }
            } catch (...) {
                qCritical().noquote() << asyncErrorText(std::current_exception());
                exitCode = 1;
                QGuiApplication::exit(1);
            }
        }(startup, exitCode, whenShown);
    });
    const int loopCode = QGuiApplication::exec();
    startup.shutDown();
    // A failed start-up gives 1 whatever the loop returned; otherwise the loop's code passes
    // through, so 0 and 3 give 3.
    return exitCode != 0 ? exitCode : loopCode;
}
