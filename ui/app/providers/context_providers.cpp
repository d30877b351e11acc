/*
 * Assembles the context panel's state and the link that carries it to the native router. The
 * session is built over the local store and two repositories. The synchronisation is then built
 * over parts of that same session, so the panel and the router follow one mixer, one source list
 * and one mode.
 */
#include "app/providers/context_providers.hpp"

#include "app/providers/store_providers.hpp"
#include "features/context_building/data/context_preset_repository_impl.hpp"
#include "features/context_building/data/context_source_documents.hpp"

const Provider<Scheduler> schedulerProvider{"schedulerProvider", ProviderLifetime::kept,
                                            [](Ref&) { return std::make_shared<EventLoopScheduler>(); }};

const Provider<ContextRouterRegistry> contextRouterRegistryProvider{
    "contextRouterRegistryProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<NativeContextRouterRegistry>(); }};

const Provider<ContextPresetRepository> contextPresetRepositoryProvider{
    "contextPresetRepositoryProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ContextPresetRepositoryImpl>(ref.watch(localStoreProvider)); }};

const Provider<ContextSession> contextSessionHolder{
    "contextSessionHolder", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<ContextSession>(ref.watch(localStoreProvider),
                                                ref.watch(contextSourceRepositoryProvider),
                                                ref.watch(contextPresetRepositoryProvider));
    }};

const Provider<ContextRouterSync> contextRouterSyncProvider{
    "contextRouterSyncProvider", ProviderLifetime::kept, [](Ref& ref) {
        std::shared_ptr<LocalStore> store = ref.watch(localStoreProvider);
        // The path is worked out at each call and not once here. The captured pointer keeps the
        // store alive for as long as the function exists.
        auto sourcesDirectory = [store] { return store->store().collectionPath(context_source_documents::collection); };
        // This must be the shared holder's session: one made separately would have its own mixer,
        // sources and mode, and changes in the panel would not reach the router.
        const std::shared_ptr<ContextSession> session = ref.watch(contextSessionHolder);
        return std::make_shared<ContextRouterSync>(session->mixer(), session->sourceList(), session->contextMode(),
                                                   ref.watch(contextRouterRegistryProvider),
                                                   ref.watch(schedulerProvider), sourcesDirectory);
    }};
