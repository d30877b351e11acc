#pragma once
// The platform services a screen test or a screenshot needs, in place of the
// host's: the local analytics recorder, keys kept in memory and a fixed version.

#include "app/analytics/local_analytics_recorder.hpp"
#include "core/platform/platform_registry.hpp"
#include "core/platform/platform_services.hpp"
#include "fake_secure_key_store.hpp"

class FixedPackageInfo : public PackageInfo {
public:
    QString version() const override { return QStringLiteral("0.1.0"); }
    QString buildNumber() const override { return QStringLiteral("7"); }
};

inline void registerTestPlatformServices() {
    PlatformRegistry& registry = PlatformRegistry::instance();
    addLocalAnalytics(registry);
    registry.add<SecureKeyStore>(std::make_shared<FakeSecureKeyStore>());
    registry.add<PackageInfo>(std::make_shared<FixedPackageInfo>());
}
