#include "features/models/presentation/providers/service_key_holders.hpp"

const Provider<ApiKeyNotifier>& storedKeyHolderOf(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return claudeApiKeyHolder;
        case ProviderType::gpt: return openAiApiKeyHolder;
        case ProviderType::gemini:
        case ProviderType::ollama: break;
    }
    return geminiApiKeyHolder;
}

std::shared_ptr<ApiKeyActions> keyActionsOf(ProviderType service, ProviderContainer& container) {
    switch (service) {
        case ProviderType::claude: return container.read(claudeApiKeyActionsHolder);
        case ProviderType::gpt: return container.read(openAiApiKeyActionsHolder);
        case ProviderType::gemini:
        case ProviderType::ollama: break;
    }
    return container.read(geminiApiKeyActionsHolder);
}
