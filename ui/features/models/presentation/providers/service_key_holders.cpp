#include "features/models/presentation/providers/service_key_holders.hpp"

ApiKeyItem apiKeyItemOf(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return ApiKeyItem::claude;
        case ProviderType::gpt: return ApiKeyItem::gpt;
        case ProviderType::gemini:
        case ProviderType::ollama: break;
    }
    return ApiKeyItem::gemini;
}

const Provider<ApiKeyNotifier>& storedKeyProviderOf(ProviderType service) {
    switch (apiKeyItemOf(service)) {
        case ApiKeyItem::claude: return claudeApiKeyProvider;
        case ApiKeyItem::gpt: return openAiApiKeyProvider;
        case ApiKeyItem::gemini: break;
    }
    return geminiApiKeyProvider;
}

std::shared_ptr<ApiKeyActions> keyActionsOf(ProviderType service, ProviderContainer& container) {
    switch (apiKeyItemOf(service)) {
        case ApiKeyItem::claude: return container.read(claudeApiKeyActionsProvider);
        case ApiKeyItem::gpt: return container.read(openAiApiKeyActionsProvider);
        case ApiKeyItem::gemini: break;
    }
    return container.read(geminiApiKeyActionsProvider);
}
