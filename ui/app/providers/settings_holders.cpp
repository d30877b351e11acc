/*
 * Wires the settings page's object to the deletion of all local data. The deletion is put together
 * from three steps: clearing the store, dropping the loaded chat and context state, and clearing
 * the native router. They are passed as closures that look up their holders only when run.
 */
#include "app/providers/settings_holders.hpp"

#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "app/providers/chat_holders.hpp"
#include "core/platform/platform_services.hpp"

namespace {

QCoro::Task<> clearStore(ProviderContainer& container) {
    // Held in the coroutine's frame, so the store stays alive while clear() is suspended.
    const std::shared_ptr<LocalStore> store = container.read(localStoreProvider);
    co_await store->clear();
}

QCoro::Task<> clearRouter(ProviderContainer& container) {
    const std::shared_ptr<ContextRouterRegistry> router = container.read(contextRouterRegistryProvider);
    co_await router->clearContext();
}

// None when the platform registered no package information.
std::shared_ptr<const PackageInfo> registeredPackageInfo() {
    try {
        return PlatformRegistry::instance().get<PackageInfo>();
    } catch (const PlainException&) {
        return nullptr;
    }
}

QCoro::Task<> forgetLoadedData(ProviderContainer& container) {
    // An answer still on its way would store itself into the deleted
    // conversation: stop it before the conversation is let go.
    container.read(chatSessionHolder)->stopAndClose();
    co_await container.read(contextSessionHolder)->sourceList()->loadSources();
}

}  // namespace

const Provider<LocalDataDeletion> localDataDeletionHolder{
    "localDataDeletionHolder", ProviderLifetime::kept, [](Ref& ref) {
        // The steps capture the container itself, not this local name, so they stay valid after
        // the factory returns, as long as the container lives.
        ProviderContainer& container = ref.container();
        return std::make_shared<LocalDataDeletion>(
            [&container] { return clearStore(container); }, [&container] { return forgetLoadedData(container); },
            [&container] { return clearRouter(container); });
    }};

const Provider<Settings> settingsHolder{"settingsHolder", ProviderLifetime::kept, [](Ref& ref) {
                                            // The package information is looked up once, when this
                                            // object is made; a later registration does not reach
                                            // it.
                                            return std::make_shared<Settings>(registeredPackageInfo(),
                                                                              ref.watch(localDataDeletionHolder));
                                        }};
