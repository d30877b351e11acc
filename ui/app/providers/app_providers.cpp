/*
 * Looks up the platform's event log when the holder is made, not when this constant is
 * initialised.
 */
#include "app/providers/app_providers.hpp"

#include "core/platform/platform_services.hpp"

const Provider<AnalyticsService> analyticsServiceHolder{
    "analyticsServiceHolder", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<AnalyticsService>(PlatformRegistry::instance().get<UsageAnalytics>()); }};
