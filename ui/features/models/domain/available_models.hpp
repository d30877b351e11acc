#pragma once
// The models offered for each hosted service, and the context windows that
// size the context budget.

#include <QString>
#include <utility>
#include <vector>

#include "features/models/domain/model_info.hpp"
#include "features/models/domain/model_service.hpp"

// Model name -> model, in the order the dialog lists them.
using ModelCatalogue = std::vector<std::pair<QString, ModelInfo>>;

namespace AvailableModels {

// The fixed list of a hosted service; empty for Ollama, whose models come
// from the server.
ModelCatalogue forService(ModelService service);

// The model's window from the catalogue, else the service's default.
int getContextWindow(const QString& model, ModelService service);

}  // namespace AvailableModels
