#pragma once
// Holders of the services that watch the machine's surroundings: the online
// state (while something watches it) and the local Ollama server's status.

#include <optional>

#include "core/services/connectivity_service.hpp"
#include "features/models/ollama_setup_service.hpp"
#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"

// The latest online flag reported by the connectivity service; none until
// the first change (the service starts out online and reports only changes).
class OnlineStateNotifier : public StateNotifier<std::optional<bool>> {
public:
    explicit OnlineStateNotifier(const std::shared_ptr<ConnectivityService>& service);
};

using OllamaStatusNotifier = AsyncValueNotifier<OllamaStatus>;

// The probe the connectivity service uses; tests replace it.
extern const Provider<ConnectivityProbe> connectivityProbeProvider;
// Monitoring from creation; discarded (and stopped) when nothing watches it.
extern const Provider<ConnectivityService> connectivityServiceProvider;
extern const Provider<OnlineStateNotifier> isOnlineProvider;

extern const Provider<OllamaSetupService> ollamaSetupServiceHolder;
// Computed once; invalidate it to check again.
extern const Provider<OllamaStatusNotifier> ollamaStatusHolder;
