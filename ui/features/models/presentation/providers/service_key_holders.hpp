#pragma once
// The key holders and actions that belong to each hosted model service.

#include <memory>

#include "app/providers/api_key_holders.hpp"
#include "features/models/domain/provider_type.hpp"

// Ollama has none; it maps to Google's only so that the functions are total.
const Provider<ApiKeyNotifier>& storedKeyHolderOf(ProviderType service);

std::shared_ptr<ApiKeyActions> keyActionsOf(ProviderType service,
                                            ProviderContainer& container = ProviderContainer::root());
