#pragma once
// Builds the client of a model service for a configuration.

#include <memory>

#include "features/models/data/model_provider.hpp"

namespace ProviderRegistry {

std::shared_ptr<ModelProvider> createProvider(const ProviderConfig& config, ModelService service);

}  // namespace ProviderRegistry
