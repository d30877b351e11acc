#include "app/providers/app_providers.hpp"

#include <QCoreApplication>

const Provider<AnalyticsService> analyticsServiceProvider{
    "analyticsServiceProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<AnalyticsService>(AnalyticsOptions::fromBuild()); }};

const Provider<AsyncValueNotifier<QString>> appVersionProvider{
    "appVersionProvider", ProviderLifetime::kept, [](Ref&) {
        return std::make_shared<AsyncValueNotifier<QString>>(AsyncValue<QString>::data(
            appVersionText(QStringLiteral(BREVANTIS_VERSION), QStringLiteral(BREVANTIS_BUILD_NUMBER))));
    }};

QString appVersionText(const QString& version, const QString& buildNumber) {
    return QStringLiteral("Version ") + version + QStringLiteral(" (build ") + buildNumber + u')';
}
