#include "app/providers/settings_holders.hpp"

#include "app/providers/app_providers.hpp"
#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "app/providers/chat_holders.hpp"

namespace {

QCoro::Task<> clearStore(ProviderContainer& container) {
    const std::shared_ptr<LocalStore> store = container.read(localStoreProvider);
    co_await store->clear();
}

QCoro::Task<> clearRouter(ProviderContainer& container) {
    const std::shared_ptr<ContextRouterRegistry> router = container.read(contextRouterRegistryProvider);
    co_await router->clearContext();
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
        ProviderContainer& container = ref.container();
        return std::make_shared<LocalDataDeletion>(
            [&container] { return clearStore(container); }, [&container] { return forgetLoadedData(container); },
            [&container] { return clearRouter(container); });
    }};

const Provider<Settings> settingsHolder{"settingsHolder", ProviderLifetime::kept, [](Ref& ref) {
                                            const AsyncValue<QString>& version = ref.watch(appVersionHolder)->state();
                                            return std::make_shared<Settings>(version.value.value_or(QString()),
                                                                              ref.watch(localDataDeletionHolder));
                                        }};
