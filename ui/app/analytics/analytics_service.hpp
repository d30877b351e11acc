#pragma once
// The application's usage analytics: its three events and the screen views,
// handed to the platform's event log (the one of the process's registry when
// made by the application's objects). Callers never wait for an event.

#include <memory>

#include "core/platform/usage_analytics.hpp"

class AnalyticsService {
public:
    explicit AnalyticsService(std::shared_ptr<UsageAnalytics> analytics) : analytics_(std::move(analytics)) {}
    virtual ~AnalyticsService() = default;

    void logAppOpen() { analytics_->logEvent(QStringLiteral("app_open"), {}); }
    void logNewChat() { analytics_->logEvent(QStringLiteral("new_chat"), {}); }
    // Virtual so that screen tests can record the choices they make.
    virtual void logServiceSwitch(const QString& provider) {
        analytics_->logEvent(QStringLiteral("provider_switch"), {{QStringLiteral("provider"), provider}});
    }
    // The navigation observer's report of a page being shown.
    void logScreenView(const QString& screen) { analytics_->logScreenView(screen); }

private:
    std::shared_ptr<UsageAnalytics> analytics_;
};
