// The program as it starts (under the offscreen platform): its own main,
// since the program makes the application object itself.

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "app/analytics/local_analytics_recorder.hpp"
#include "core/platform/platform_registry.hpp"
#include "host_program.hpp"
#include "private_loopback.hpp"
#include "qt_gtest_printers.hpp"

namespace {

TEST(HostProgram, ShowsTheBoundedWindowWithTheServicesRegisteredAndExitsZeroWhenItCloses) {
    // The home page checks connectivity as soon as it shows; with only a
    // loopback of its own the program cannot reach any outside address.
    const std::string isolated = quillfen::testing::enter_private_loopback();
    ASSERT_TRUE(isolated.empty()) << isolated;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    qputenv("QUILLFEN_NATIVE_DIR", QUILLFEN_NATIVE_LIBRARY_DIR);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QSize size;
    QSize minimumSize;
    QStringList services;
    QString workingDirectory;
    char name[] = "brevantis";
    char* arguments[] = {name, nullptr};
    const int exitCode = runHost(1, arguments, [&](QQuickWindow& window) {
        size = window.size();
        minimumSize = window.minimumSize();
        services = PlatformRegistry::instance().names();
        workingDirectory = QDir::currentPath();
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(size, QSize(1400, 900));
    EXPECT_EQ(minimumSize, QSize(1000, 700));
    EXPECT_EQ(services, QStringList({"brevantis.file_panels", "brevantis.analytics", "brevantis.analytics_setup",
                                     "brevantis.onnx_inference", "brevantis.secure_storage",
                                     "brevantis.package_info", "brevantis.directories", "brevantis.url_opener"}));
    EXPECT_EQ(workingDirectory, home.filePath(QStringLiteral("data/brevantis")));
    // Start-up went through the registered services: the model copies are in
    // the standard temporary directory, the analytics recorded the opening.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("cache/brevantis/model.onnx"))));
    const auto analytics =
        std::dynamic_pointer_cast<LocalAnalyticsRecorder>(PlatformRegistry::instance().get<UsageAnalytics>());
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(std::any_of(analytics->events().begin(), analytics->events().end(),
                            [](const AnalyticsEvent& event) { return event.name == QLatin1String("app_open"); }));
}

}  // namespace
