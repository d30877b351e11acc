#include "app/providers/context_providers.hpp"

#include "app/providers/store_providers.hpp"
#include "features/context_building/data/context_preset_repository_impl.hpp"
#include "features/context_building/data/context_source_documents.hpp"
#include "features/context_building/presentation/providers/context_source_list.hpp"

const Provider<Scheduler> schedulerProvider{"schedulerProvider", ProviderLifetime::kept,
                                            [](Ref&) { return std::make_shared<EventLoopScheduler>(); }};

const Provider<ContextRouterRegistry> contextRouterRegistryProvider{
    "contextRouterRegistryProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<NativeContextRouterRegistry>(); }};

const Provider<ContextSourceSelectionNotifier> contextSourceSelectionProvider{
    "contextSourceSelectionProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ContextSourceSelectionNotifier>(ref.watch(localStoreProvider)); }};

const Provider<ContextWeightsNotifier> contextWeightsProvider{
    "contextWeightsProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<ContextWeightsNotifier>(); }};

const Provider<OverflowedSourcesNotifier> overflowedSourcesProvider{
    "overflowedSourcesProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<OverflowedSourcesNotifier>(); }};

const Provider<ContextPresetRepository> contextPresetRepositoryProvider{
    "contextPresetRepositoryProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ContextPresetRepositoryImpl>(ref.watch(localStoreProvider)); }};

const Provider<ContextPresetsNotifier> contextPresetsProvider{
    "contextPresetsProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ContextPresetsNotifier>(ref.watch(contextPresetRepositoryProvider)); }};

const Provider<ContextModeNotifier> contextModeProvider{
    "contextModeProvider", ProviderLifetime::kept, [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        // Read when the start-up clearing runs, not now: the source list
        // itself needs the mode holder.
        auto loadedSources = [container] { return container->read(contextSourcesProvider)->state().sources; };
        return std::make_shared<ContextModeNotifier>(ref.watch(localStoreProvider),
                                                     ref.watch(contextSourceSelectionProvider), loadedSources);
    }};

const Provider<ContextSourcesNotifier> contextSourcesProvider{
    "contextSourcesProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<ContextSourcesNotifier>(
            ref.watch(contextSourceRepositoryProvider), ref.watch(contextSourceSelectionProvider),
            ref.watch(contextPresetsProvider), ref.watch(contextModeProvider));
    }};

const Provider<ContextSourcesWithSelectionState> contextSourcesWithRecentProvider{
    "contextSourcesWithRecentProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<ContextSourcesWithSelectionState>(contextSourceList(
            ref.watchState(contextSourcesProvider)->state(), ref.watchState(contextModeProvider)->state(),
            ref.watchState(contextSourceSelectionProvider)->state(), ref.watchState(contextPresetsProvider)->state(),
            ref.watchState(contextWeightsProvider)->state()));
    }};

const Provider<ContextRouterSync> contextRouterSyncProvider{
    "contextRouterSyncProvider", ProviderLifetime::kept, [](Ref& ref) {
        std::shared_ptr<LocalStore> store = ref.watch(localStoreProvider);
        auto sourcesDirectory = [store] { return store->store().collectionPath(context_source_documents::collection); };
        return std::make_shared<ContextRouterSync>(
            ref.watch(contextSourceSelectionProvider), ref.watch(contextSourcesProvider), ref.watch(contextModeProvider),
            ref.watch(contextRouterRegistryProvider), ref.watch(schedulerProvider), sourcesDirectory);
    }};
