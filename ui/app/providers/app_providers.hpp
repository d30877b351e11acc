#pragma once
// Application-wide holders of start-up: the analytics service over the
// platform's event log, and the version text from the platform's package
// information (an error value when the platform has none). Both are kept for
// the whole run.

#include <QString>

#include "app/analytics/analytics_service.hpp"
#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"

extern const Provider<AnalyticsService> analyticsServiceHolder;
extern const Provider<AsyncValueNotifier<QString>> appVersionHolder;

// "Version " + version + " (build " + build number + ")".
QString appVersionText(const QString& version, const QString& buildNumber);
