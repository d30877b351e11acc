#pragma once
// Holders of the local Ollama server's status and the service that finds it out.

#include "core/services/ollama_setup_service.hpp"
#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"

using OllamaStatusNotifier = AsyncValueNotifier<OllamaStatus>;

extern const Provider<OllamaSetupService> ollamaSetupServiceProvider;
// Computed once; invalidate it to check again.
extern const Provider<OllamaStatusNotifier> ollamaStatusProvider;
