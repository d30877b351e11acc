#pragma once
// The application-wide analytics service over the platform's event log,
// kept for the whole run.

#include "app/analytics/analytics_service.hpp"
#include "core/state/provider_container.hpp"

extern const Provider<AnalyticsService> analyticsServiceHolder;
