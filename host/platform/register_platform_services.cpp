/*
 * Registers this host's platform services, each under the interface type given to add, so that
 * code asking for a service need not know the class behind it. runHost calls this once the data
 * directory is entered and before runApplication, so the services are in place when start-up
 * begins.
 */
#include "platform/register_platform_services.hpp"

#include "app/analytics/local_analytics_recorder.hpp"
#include "core/services/secure_storage_keychain.hpp"
#include "platform/build_package_info.hpp"
#include "platform/native_core_inference.hpp"
#include "platform/quick_file_panels.hpp"
#include "platform/system_url_opener.hpp"
#include "platform/xdg_directories.hpp"

void registerPlatformServices(PlatformRegistry& registry) {
    registry.add<FilePanels>(std::make_shared<QuickFilePanels>());
    addLocalAnalytics(registry);
    registry.add<OnDeviceInference>(std::make_shared<NativeCoreInference>());
    registry.add<SecureKeyStore>(std::make_shared<KeychainSecureKeyStore>());
    registry.add<PackageInfo>(std::make_shared<BuildPackageInfo>());
    registry.add<StandardDirectories>(std::make_shared<XdgDirectories>());
    registry.add<UrlOpener>(std::make_shared<SystemUrlOpener>());
}
