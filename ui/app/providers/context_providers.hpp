#pragma once
// Application-wide holders of the context state: the context session, the
// presets' repository and the router synchronisation. All are kept for the
// whole run.

#include "features/context_building/context_router_registry.hpp"
#include "features/context_building/context_router_sync.hpp"
#include "core/state/provider_container.hpp"
#include "core/time/scheduler.hpp"
#include "features/context_building/domain/context_preset_repository.hpp"
#include "features/context_building/context_session.hpp"

// Timers of the application's holders (tests put a clock of their own here).
extern const Provider<Scheduler> schedulerProvider;
// The native router as the synchronisation reaches it.
extern const Provider<ContextRouterRegistry> contextRouterRegistryProvider;

extern const Provider<ContextPresetRepository> contextPresetRepositoryProvider;
// The context panel's state: sources, mixer, mode, presets and the last
// assembly's feedback.
extern const Provider<ContextSession> contextSessionHolder;
extern const Provider<ContextRouterSync> contextRouterSyncProvider;
