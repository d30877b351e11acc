#pragma once
// Application-wide holders of the context state: the mixer, the assembly
// feedback, the presets, the mode, the source list and the router
// synchronisation. All are kept for the whole run.

#include "features/context_building/context_router_registry.hpp"
#include "features/context_building/context_router_sync.hpp"
#include "core/state/provider_container.hpp"
#include "core/time/scheduler.hpp"
#include "features/context_building/domain/context_preset_repository.hpp"
#include "features/context_building/presentation/providers/context_mode_notifier.hpp"
#include "features/context_building/presentation/providers/context_presets_notifier.hpp"
#include "features/context_building/presentation/providers/context_source_selection_notifier.hpp"
#include "features/context_building/presentation/providers/context_sources_notifier.hpp"
#include "features/context_building/presentation/providers/context_weights_notifier.hpp"
#include "features/context_building/presentation/providers/overflowed_sources_notifier.hpp"

// Timers of the application's holders (tests put a clock of their own here).
extern const Provider<Scheduler> schedulerProvider;
// The native router as the synchronisation reaches it.
extern const Provider<ContextRouterRegistry> contextRouterRegistryProvider;

extern const Provider<ContextSourceSelectionNotifier> contextSourceSelectionProvider;
extern const Provider<ContextWeightsNotifier> contextWeightsProvider;
extern const Provider<OverflowedSourcesNotifier> overflowedSourcesProvider;
extern const Provider<ContextPresetRepository> contextPresetRepositoryProvider;
extern const Provider<ContextPresetsNotifier> contextPresetsProvider;
extern const Provider<ContextModeNotifier> contextModeProvider;
extern const Provider<ContextSourcesNotifier> contextSourcesProvider;
// The list the context panel draws; made anew whenever one of its five
// inputs changes.
extern const Provider<ContextSourcesWithSelectionState> contextSourcesWithRecentProvider;
extern const Provider<ContextRouterSync> contextRouterSyncProvider;
