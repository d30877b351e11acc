#include "core/services/analytics_service.hpp"

// Events go nowhere until the analytics platform is wired in.
void AnalyticsService::logProviderSwitch(const QString&) {}

const Provider<AnalyticsService> analyticsServiceProvider{
    "analyticsServiceProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<AnalyticsService>(); }};
