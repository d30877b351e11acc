#include "app/providers/api_key_holders.hpp"

#include "core/platform/platform_registry.hpp"

namespace {

Provider<ApiKeyNotifier> storedKey(const char* name, ProviderType service) {
    return Provider<ApiKeyNotifier>(name, ProviderLifetime::kept, [service](Ref& ref) {
        return std::make_shared<ApiKeyNotifier>(ref.watch(secureStorageServiceHolder)->getApiKey(service));
    });
}

Provider<HasApiKeyNotifier> hasStoredKey(const char* name, ProviderType service) {
    return Provider<HasApiKeyNotifier>(name, ProviderLifetime::kept, [service](Ref& ref) {
        return std::make_shared<HasApiKeyNotifier>(ref.watch(secureStorageServiceHolder)->hasApiKey(service));
    });
}

template <class Actions>
Provider<Actions> keyActions(const char* name) {
    return Provider<Actions>(name, ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<Actions>(ref.watch(secureStorageServiceHolder), ref.container());
    });
}

const Provider<ApiKeyNotifier>& keyHolderOf(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return claudeApiKeyHolder;
        case ProviderType::gpt: return openAiApiKeyHolder;
        case ProviderType::gemini: return geminiApiKeyHolder;
        case ProviderType::ollama: break;
    }
    return claudeApiKeyHolder;
}

const Provider<HasApiKeyNotifier>& hasKeyHolderOf(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return hasClaudeApiKeyHolder;
        case ProviderType::gpt: return hasOpenAiApiKeyHolder;
        case ProviderType::gemini: return hasGeminiApiKeyHolder;
        case ProviderType::ollama: break;
    }
    return hasClaudeApiKeyHolder;
}

}  // namespace

ApiKeyActions::ApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container,
                             ProviderType item)
    : service_(std::move(service)), container_(container), item_(item) {}

QCoro::Task<> ApiKeyActions::setApiKey(QString apiKey) {
    co_await service_->setApiKey(item_, std::move(apiKey));
    invalidateHolders();
}

QCoro::Task<> ApiKeyActions::deleteApiKey() {
    co_await service_->deleteApiKey(item_);
    invalidateHolders();
}

void ApiKeyActions::invalidateHolders() {
    container_.invalidate(keyHolderOf(item_));
    container_.invalidate(hasKeyHolderOf(item_));
}

const Provider<SecureStorageService> secureStorageServiceHolder{
    "secureStorageServiceHolder", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<SecureStorageService>(PlatformRegistry::instance().get<SecureKeyStore>()); }};

const Provider<ApiKeyNotifier> claudeApiKeyHolder = storedKey("claudeApiKeyHolder", ProviderType::claude);
const Provider<ApiKeyNotifier> openAiApiKeyHolder = storedKey("openAiApiKeyHolder", ProviderType::gpt);
const Provider<ApiKeyNotifier> geminiApiKeyHolder = storedKey("geminiApiKeyHolder", ProviderType::gemini);

const Provider<HasApiKeyNotifier> hasClaudeApiKeyHolder = hasStoredKey("hasClaudeApiKeyHolder", ProviderType::claude);
const Provider<HasApiKeyNotifier> hasOpenAiApiKeyHolder = hasStoredKey("hasOpenAiApiKeyHolder", ProviderType::gpt);
const Provider<HasApiKeyNotifier> hasGeminiApiKeyHolder = hasStoredKey("hasGeminiApiKeyHolder", ProviderType::gemini);

const Provider<ClaudeApiKeyActions> claudeApiKeyActionsHolder = keyActions<ClaudeApiKeyActions>("claudeApiKeyActionsHolder");
const Provider<OpenAiApiKeyActions> openAiApiKeyActionsHolder = keyActions<OpenAiApiKeyActions>("openAiApiKeyActionsHolder");
const Provider<GeminiApiKeyActions> geminiApiKeyActionsHolder = keyActions<GeminiApiKeyActions>("geminiApiKeyActionsHolder");
