#pragma once
// Usage analytics as the platform offers it: the analytics core, set up once
// at start-up with the analytics project's options, and the event log with
// its screen views. Both are fire-and-forget for their callers: what the
// platform does with an event is its own business.

#include <QString>
#include <QVariantMap>

#include "core/platform/platform_registry.hpp"

struct AnalyticsOptions {
    QString apiKey;
    QString applicationId;
    QString senderId;
    QString projectId;
    QString storageBucket;
    QString bundleId;

    // The options this build was configured with (BREVANTIS_ANALYTICS_* in
    // CMake, empty unless set).
    static AnalyticsOptions fromBuild();
};

// Event logging and the screen-view reports of the route observer.
class UsageAnalytics : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.analytics");

    virtual void logEvent(const QString& name, const QVariantMap& parameters) = 0;
    virtual void logScreenView(const QString& screenName) = 0;
};

// The analytics core's set-up; throws PlainException when it cannot be set up.
class AnalyticsSetup : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.analytics_setup");

    virtual void setUp(const AnalyticsOptions& options) = 0;
};
