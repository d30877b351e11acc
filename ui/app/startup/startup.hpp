#pragma once
// The application's start-up, one step after another:
//   1. the application object (the UI framework's bindings);
//   2. the framework-error filter;
//   3. the platform's analytics core, set up with the build's analytics options;
//   4. the native bridge (library, API hash, runtime table, shutdown callback);
//   5. the embedding engine (EmbeddingModelV2);
//   6. the native context router with 5 entries ("🧠 Context Router: " and its
//      answer; a failure is printed after "⚠️ Context Router init failed: "
//      and start-up goes on);
//   7. the root view: the window on the route "/homescreen".
// A failure of steps 3 to 5 ends start-up without the root view.
//
// The root view's types load on the QML engine's loader thread from step 4
// on, while this thread is held by the embedding engine's synchronous
// set-up; the view itself is made (and its first route pushed) only in step 7.

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <functional>
#include <memory>

#include "app/startup/embedding_model.hpp"
#include "app/wiring/app_parts.hpp"
#include "bridge/native_library.hpp"

struct StartupSettings {
    LibrarySearch librarySearch = LibrarySearch::fromEnvironment();
    EmbeddingModelV2* embeddingModel = &EmbeddingModelV2::instance();
    // What the application's objects are built over (its own unless given).
    AppParts parts;
};

class Startup {
public:
    explicit Startup(StartupSettings settings = {}) : settings_(std::move(settings)) {}

    // Steps 2 to 7 (the caller has made the application object). Throws what
    // ended start-up.
    QCoro::Task<> run();

    QQmlEngine* engine() const { return engine_.get(); }
    QQuickWindow* window() const { return window_; }

    // Destroys the root view and the application's objects and stops the native
    // bridge, before the application object goes.
    void shutDown();

private:
    QCoro::Task<> createContextRouter();
    void loadRootView();
    QCoro::Task<> showRootView();

    StartupSettings settings_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQmlComponent> rootComponent_;
    QQuickWindow* window_ = nullptr;
};

// main's body: the application object, start-up, the event loop. Gives the
// process's exit code. whenShown, when given, is called with the root window
// once start-up has shown it (the host sizes and places it).
int runApplication(int argc, char** argv, const std::function<void(QQuickWindow&)>& whenShown = {});
