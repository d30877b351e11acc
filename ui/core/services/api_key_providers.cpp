/*
 * Defines the providers that read the stored API keys and the actions that change them. A key
 * holder and a has-key holder each start their own read through the shared storage service when
 * they are made, and keep its result. An action waits for its write or delete and then invalidates
 * both holders of its item, so that newly made ones read the store again. The item ties an action
 * to its holders, so the two switches must agree with the definitions at the end.
 */
#include "core/services/api_key_providers.hpp"

#include "core/platform/platform_registry.hpp"

namespace {

Provider<ApiKeyNotifier> storedKey(const char* name, ApiKeyItem item) {
    // Captures only the item; the storage service is fetched when the container makes the holder,
    // not while these constants are being initialised.
    return Provider<ApiKeyNotifier>(name, ProviderLifetime::kept, [item](Ref& ref) {
        return std::make_shared<ApiKeyNotifier>(ref.watch(secureStorageServiceProvider)->getApiKey(item));
    });
}

Provider<HasApiKeyNotifier> hasStoredKey(const char* name, ApiKeyItem item) {
    return Provider<HasApiKeyNotifier>(name, ProviderLifetime::kept, [item](Ref& ref) {
        return std::make_shared<HasApiKeyNotifier>(ref.watch(secureStorageServiceProvider)->hasApiKey(item));
    });
}

template <class Actions>
Provider<Actions> keyActions(const char* name) {
    // Takes no item, because each Actions class hands its own to the base constructor.
    return Provider<Actions>(name, ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<Actions>(ref.watch(secureStorageServiceProvider), ref.container());
    });
}

const Provider<ApiKeyNotifier>& keyHolderOf(ApiKeyItem item) {
    switch (item) {
        case ApiKeyItem::claude: return claudeApiKeyProvider;
        case ApiKeyItem::gpt: return openAiApiKeyProvider;
        case ApiKeyItem::gemini: return geminiApiKeyProvider;
    }
    // Reached only by a value outside the enumerators; a reference still has to be returned.
    return claudeApiKeyProvider;
}

const Provider<HasApiKeyNotifier>& hasKeyHolderOf(ApiKeyItem item) {
    switch (item) {
        case ApiKeyItem::claude: return hasClaudeApiKeyProvider;
        case ApiKeyItem::gpt: return hasOpenAiApiKeyProvider;
        case ApiKeyItem::gemini: return hasGeminiApiKeyProvider;
    }
    return hasClaudeApiKeyProvider;
}

}  // namespace

ApiKeyActions::ApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container,
                             ApiKeyItem item)
    : service_(std::move(service)), container_(container), item_(item) {}

QCoro::Task<> ApiKeyActions::setApiKey(QString apiKey) {
    // The wait must end before the invalidation, or a new holder could still read the old key.
    co_await service_->setApiKey(item_, std::move(apiKey));
    invalidateHolders();
}

QCoro::Task<> ApiKeyActions::deleteApiKey() {
    co_await service_->deleteApiKey(item_);
    invalidateHolders();
}

void ApiKeyActions::invalidateHolders() {
    container_.invalidate(keyHolderOf(item_));
    // The has-key holder did a separate read: left alone after a first key is stored, it would go
    // on saying false.
    container_.invalidate(hasKeyHolderOf(item_));
}

const Provider<SecureStorageService> secureStorageServiceProvider{
    "secureStorageServiceProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<SecureStorageService>(PlatformRegistry::instance().get<SecureKeyStore>()); }};

// Here gpt pairs with the OpenAi names; keyHolderOf must keep the same pairing, or a change would
// refresh another service's holder.
const Provider<ApiKeyNotifier> claudeApiKeyProvider = storedKey("claudeApiKeyProvider", ApiKeyItem::claude);
const Provider<ApiKeyNotifier> openAiApiKeyProvider = storedKey("openAiApiKeyProvider", ApiKeyItem::gpt);
const Provider<ApiKeyNotifier> geminiApiKeyProvider = storedKey("geminiApiKeyProvider", ApiKeyItem::gemini);

const Provider<HasApiKeyNotifier> hasClaudeApiKeyProvider = hasStoredKey("hasClaudeApiKeyProvider", ApiKeyItem::claude);
const Provider<HasApiKeyNotifier> hasOpenAiApiKeyProvider = hasStoredKey("hasOpenAiApiKeyProvider", ApiKeyItem::gpt);
const Provider<HasApiKeyNotifier> hasGeminiApiKeyProvider = hasStoredKey("hasGeminiApiKeyProvider", ApiKeyItem::gemini);

const Provider<ClaudeApiKeyActions> claudeApiKeyActionsProvider = keyActions<ClaudeApiKeyActions>("claudeApiKeyActionsProvider");
const Provider<OpenAiApiKeyActions> openAiApiKeyActionsProvider = keyActions<OpenAiApiKeyActions>("openAiApiKeyActionsProvider");
const Provider<GeminiApiKeyActions> geminiApiKeyActionsProvider = keyActions<GeminiApiKeyActions>("geminiApiKeyActionsProvider");
