#pragma once
// The usage analytics of this build: there is no remote analytics service,
// so the recorder keeps every event and screen view in memory and prints one
// debug line each; nothing leaves the machine. It serves both analytics
// platform services, the event log and the core's set-up, which the host and
// the test programs register through addLocalAnalytics.

#include <QList>
#include <memory>

#include "core/platform/usage_analytics.hpp"

struct AnalyticsEvent {
    QString name;
    QVariantMap parameters;
};

class LocalAnalyticsRecorder : public UsageAnalytics, public AnalyticsSetup {
public:
    void logEvent(const QString& name, const QVariantMap& parameters) override;
    void logScreenView(const QString& screenName) override;
    void setUp(const AnalyticsOptions& options) override { options_ = options; }

    const QList<AnalyticsEvent>& events() const { return events_; }
    const AnalyticsOptions& options() const { return options_; }

private:
    AnalyticsOptions options_;
    QList<AnalyticsEvent> events_;
};

// Registers one recorder as the event log, then as the analytics core, and
// gives it.
std::shared_ptr<LocalAnalyticsRecorder> addLocalAnalytics(PlatformRegistry& registry);
