#pragma once
// The state holders of the model selection, the configured client and the
// model lists.

#include <QCoroTask>

#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"
#include "features/models/domain/available_models.hpp"
#include "features/models/domain/model_provider.hpp"
#include "features/models/domain/model_repository.hpp"
#include "features/models/model_selection.hpp"

using ModelListNotifier = AsyncValueNotifier<ModelCatalogue>;

// Made over the key holder; tells the analytics service of every model
// chosen, and the wizard's status holder to read again when the wizard is
// asked for.
extern const Provider<ModelSelection> modelSelectionHolder;

// The client for the current selection, made anew on every selection; fails
// with the ValidationException of an invalid configuration.
extern const Provider<ModelProvider> modelClientHolder;

extern const Provider<ModelRepository> modelRepositoryHolder;

// The models installed on the local Ollama server, fetched once.
extern const Provider<ModelListNotifier> installedModelsHolder;

// The models to offer for a service: the installed ones for Ollama, the
// fixed list otherwise.
const Provider<ModelListNotifier>& availableModelsHolder(ProviderType service);
