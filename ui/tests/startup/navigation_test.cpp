// Route lines and screen views of the page stack.

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/navigation/navigator.hpp"
#include "app/navigation/route_logger.hpp"
#include "features/settings/settings.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"
#include "recorded_analytics.hpp"
#include "test_platform_services.hpp"

TEST(RouteLogger, NamesMissingRoutesNull) {
    MessageCapture capture;
    RouteLogger::didPush(QStringLiteral("/settings"), QStringLiteral("/homescreen"));
    RouteLogger::didPop(QStringLiteral("/settings"), QStringLiteral("/homescreen"));
    RouteLogger::didReplace(QStringLiteral("/contextbuilder"), std::nullopt);
    RouteLogger::didRemove(std::nullopt);
    EXPECT_EQ(capture.lines(), (QStringList{"🧭 ROUTE PUSH: /homescreen → /settings",
                                           "🧭 ROUTE POP: /settings → /homescreen",
                                           "🧭 ROUTE REPLACE: null → /contextbuilder", "🧭 ROUTE REMOVE: null"}));
}

TEST(Navigator, PushesKnownRoutesOnlyAndKeepsTheFirstPage) {
    Navigator navigator;
    QSignalSpy pages(&navigator, &Navigator::pageRequested);
    QSignalSpy pops(&navigator, &Navigator::popRequested);
    MessageCapture capture;

    EXPECT_TRUE(navigator.push(QStringLiteral("/homescreen")));
    EXPECT_FALSE(navigator.push(QStringLiteral("/nowhere")));
    navigator.pop();
    EXPECT_EQ(navigator.routes(), QStringList{"/homescreen"});
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(pops.count(), 0);
    EXPECT_TRUE(capture.anyContains(QStringLiteral("🧭 ROUTE PUSH: null → /homescreen")));
    EXPECT_TRUE(capture.anyContains(QStringLiteral("No page for the route /nowhere")));
    const auto& events = recordedAnalyticsEvents();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().name, QStringLiteral("screen_view"));
    EXPECT_EQ(events.last().parameters.value(QStringLiteral("screen_name")), QStringLiteral("/homescreen"));
}

TEST(Navigator, HasThePagesOfTheThreeRoutes) {
    for (const char* route : {"/homescreen", "/contextbuilder", "/settings"}) {
        EXPECT_TRUE(routePage(QString::fromLatin1(route)).has_value()) << route;
    }
}

TEST(Navigator, HandsOverPagePropertiesAndFollowsPagesThatCloseThemselves) {
    Navigator navigator;
    QSignalSpy pages(&navigator, &Navigator::pageRequested);
    QSignalSpy pops(&navigator, &Navigator::popRequested);
    MessageCapture capture;
    ASSERT_TRUE(navigator.push(QStringLiteral("/homescreen")));
    const QVariantMap source{{QStringLiteral("sourceId"), QStringLiteral("s1")}};
    ASSERT_TRUE(navigator.push(QStringLiteral("/contextbuilder"), source));
    EXPECT_EQ(pages.last().at(2).toMap(), source);

    // A pop is asked of the stack; the route goes once the stack shrank.
    navigator.pop();
    EXPECT_EQ(pops.count(), 1);
    EXPECT_EQ(navigator.routes().size(), 2);
    navigator.followDepth(1);
    EXPECT_EQ(navigator.routes(), QStringList{"/homescreen"});
    EXPECT_TRUE(capture.anyContains(QStringLiteral("🧭 ROUTE POP: /contextbuilder → /homescreen")));

    // A page that closed itself is followed the same way; the first page stays.
    ASSERT_TRUE(navigator.push(QStringLiteral("/settings")));
    navigator.followDepth(0);
    EXPECT_EQ(navigator.routes(), QStringList{"/homescreen"});
    EXPECT_TRUE(capture.anyContains(QStringLiteral("🧭 ROUTE POP: /settings → /homescreen")));
}

TEST(AppVersion, ComesFromThePlatformsPackageInformation) {
    EXPECT_EQ(Settings(nullptr, nullptr).versionText(), QString());
    EXPECT_EQ(Settings(std::make_shared<FixedPackageInfo>(), nullptr).versionText(),
              QStringLiteral("Version 0.1.0 (build 7)"));
}
