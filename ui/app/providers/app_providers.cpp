#include "app/providers/app_providers.hpp"

#include "core/platform/platform_services.hpp"

const Provider<AnalyticsService> analyticsServiceHolder{
    "analyticsServiceHolder", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<AnalyticsService>(PlatformRegistry::instance().get<UsageAnalytics>()); }};

const Provider<AsyncValueNotifier<QString>> appVersionHolder{
    "appVersionHolder", ProviderLifetime::kept, [](Ref&) {
        try {
            const auto package = PlatformRegistry::instance().get<PackageInfo>();
            return std::make_shared<AsyncValueNotifier<QString>>(
                AsyncValue<QString>::data(appVersionText(package->version(), package->buildNumber())));
        } catch (const PlainException& error) {
            return std::make_shared<AsyncValueNotifier<QString>>(AsyncValue<QString>::failure(error.message()));
        }
    }};

QString appVersionText(const QString& version, const QString& buildNumber) {
    return QStringLiteral("Version ") + version + QStringLiteral(" (build ") + buildNumber + u')';
}
