#pragma once
// The holders of the model feature's objects: the model selection, the
// Ollama set-up wizard's state and the connectivity, each the application's
// one instance, and the services they are made over.

#include "core/state/provider_container.hpp"
#include "features/models/connectivity.hpp"
#include "features/models/domain/model_repository.hpp"
#include "features/models/model_selection.hpp"
#include "features/models/ollama_setup.hpp"
#include "features/models/ollama_setup_service.hpp"

// Made over the key holder; tells the analytics service of every model
// chosen, and the wizard to check again when the wizard is asked for.
extern const Provider<ModelSelection> modelSelectionHolder;
// The selection as that holder makes it, with the clients makeClient makes.
std::shared_ptr<ModelSelection> makeModelSelection(Ref& ref,
                                                   ModelSelection::MakeClient makeClient = ModelSelection::serviceClient);

// Lists the models installed on the local Ollama server.
extern const Provider<ModelRepository> modelRepositoryHolder;

// The local Ollama server's status checks; the selection reads it at each
// choice of the server, so tests may replace it between choices.
extern const Provider<OllamaSetupService> ollamaSetupServiceHolder;
extern const Provider<OllamaSetup> ollamaSetupHolder;

// Probing the network from its first use.
extern const Provider<Connectivity> connectivityHolder;
