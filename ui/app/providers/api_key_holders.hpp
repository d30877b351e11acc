#pragma once
// The holders of the keyring's API keys: the storage service (over the
// platform's keyring), the connection test of a typed key, and the one
// object every screen reads and changes the keys through.

#include "core/state/provider_container.hpp"
#include "features/models/api_keys.hpp"

extern const Provider<SecureStorageService> secureStorageServiceHolder;
extern const Provider<ApiKeyTester> apiKeyTesterHolder;
extern const Provider<ApiKeys> apiKeysHolder;
