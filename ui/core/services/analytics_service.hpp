#pragma once
// Usage analytics: the events the screens report.

#include <QString>

#include "core/state/provider_container.hpp"

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // The event "provider_switch" with the parameter "provider"; callers do not wait.
    virtual void logProviderSwitch(const QString& provider);
};

extern const Provider<AnalyticsService> analyticsServiceProvider;
