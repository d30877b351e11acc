/*
 * Builds the key objects as a chain: the storage over the platform's keyring, then ApiKeys over
 * that storage and the tester. The keyring is looked up when the storage holder is made, so it has
 * to be registered before anything first asks for the keys.
 */
#include "app/providers/api_key_holders.hpp"

#include "core/platform/platform_registry.hpp"

const Provider<SecureStorageService> secureStorageServiceHolder{
    "secureStorageServiceHolder", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<SecureStorageService>(PlatformRegistry::instance().get<SecureKeyStore>()); }};

const Provider<ApiKeyTester> apiKeyTesterHolder{"apiKeyTesterHolder", ProviderLifetime::kept,
                                                [](Ref&) { return std::make_shared<ApiKeyTester>(); }};

const Provider<ApiKeys> apiKeysHolder{"apiKeysHolder", ProviderLifetime::kept, [](Ref& ref) {
                                          return std::make_shared<ApiKeys>(ref.watch(secureStorageServiceHolder),
                                                                           ref.watch(apiKeyTesterHolder));
                                      }};
