#pragma once
// The key holders and actions that belong to each hosted model service.

#include <memory>

#include "core/services/api_key_providers.hpp"
#include "features/models/domain/provider_type.hpp"

// The stored item of a hosted service (Ollama has none; it maps to Google's
// only so that the function is total).
ApiKeyItem apiKeyItemOf(ProviderType service);

const Provider<ApiKeyNotifier>& storedKeyProviderOf(ProviderType service);

std::shared_ptr<ApiKeyActions> keyActionsOf(ProviderType service,
                                            ProviderContainer& container = ProviderContainer::root());
