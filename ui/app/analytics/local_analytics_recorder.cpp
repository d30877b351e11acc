/*
 * Turns screen views into ordinary events, so that one list in memory holds both in the order they
 * were logged.
 */
#include "app/analytics/local_analytics_recorder.hpp"

#include <QDebug>

void LocalAnalyticsRecorder::logEvent(const QString& name, const QVariantMap& parameters) {
    events_.append({name, parameters});
    qDebug().noquote() << QStringLiteral("analytics: ") + name << parameters;
}

void LocalAnalyticsRecorder::logScreenView(const QString& screenName) {
    logEvent(QStringLiteral("screen_view"), {{QStringLiteral("screen_name"), screenName}});
}

// Both interfaces get the same object, so the set-up options and the events can be read back from
// the one recorder returned.
std::shared_ptr<LocalAnalyticsRecorder> addLocalAnalytics(PlatformRegistry& registry) {
    auto recorder = std::make_shared<LocalAnalyticsRecorder>();
    registry.add<UsageAnalytics>(recorder);
    registry.add<AnalyticsSetup>(recorder);
    return recorder;
}
