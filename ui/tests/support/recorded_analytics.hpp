#pragma once
// The analytics events the test program's local recorder has taken (the
// test mains register one, as the host does).

#include "app/analytics/local_analytics_recorder.hpp"

inline const QList<AnalyticsEvent>& recordedAnalyticsEvents() {
    const auto recorder = std::dynamic_pointer_cast<LocalAnalyticsRecorder>(PlatformRegistry::instance().get<UsageAnalytics>());
    if (!recorder) {
        throw PlainException(QStringLiteral("The analytics registered are not the local recorder"));
    }
    return recorder->events();
}
