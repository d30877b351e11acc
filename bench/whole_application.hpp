#pragma once
// Runs the whole application as the program starts it, with the real native
// core and the shipped embedding model, over a store whose root (the working
// directory) is `home`, until something calls QGuiApplication::quit().
// `shown` runs once start-up has shown the window. Gives the exit code: 1
// when start-up failed.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/analytics/local_analytics_recorder.hpp"
#include "app/startup/asset_root.hpp"
#include "app/startup/startup.hpp"
#include "core/errors/failure_text.hpp"

inline int runWholeApplication(const QString& home, std::function<void(QQuickWindow*)> shown) {
    QDir::setCurrent(home);
    addLocalAnalytics(PlatformRegistry::instance());
    EmbeddingModelV2 model(modelAssetRoot(AssetLayout::ofThisProgram()),
                           [models = home + QStringLiteral("/models")] { return models; });
    LibrarySearch search;
    search.developmentDirectory = QFileInfo(QStringLiteral(QUILLFEN_NATIVE_LIBRARY)).absolutePath();
    Startup startup({search, &model});
    int exitCode = 0;
    QTimer::singleShot(0, [&] {
        [](Startup& startup, int& exitCode, std::function<void(QQuickWindow*)> shown) -> QCoro::Task<> {
            try {
                co_await startup.run();
                shown(startup.window());
            } catch (...) {
                std::fprintf(stderr, "start-up failed: %s\n", qPrintable(asyncErrorText(std::current_exception())));
                exitCode = 1;
                QGuiApplication::quit();
            }
        }(startup, exitCode, std::move(shown));
    });
    QGuiApplication::exec();
    startup.shutDown();
    return exitCode;
}
