#pragma once
// The state holders of the stored API keys, and the actions that change a
// key and make its holders read it again.

#include <memory>

#include "features/models/data/secure_storage_service.hpp"
#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"

using ApiKeyNotifier = AsyncValueNotifier<std::optional<QString>>;
using HasApiKeyNotifier = AsyncValueNotifier<bool>;

// Writes or deletes one service's key, then invalidates its key holder and
// its has-key holder, in this order. A failed write invalidates nothing.
class ApiKeyActions {
public:
    ApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container, ProviderType item);

    QCoro::Task<> setApiKey(QString apiKey);
    QCoro::Task<> deleteApiKey();

private:
    void invalidateHolders();

    std::shared_ptr<SecureStorageService> service_;
    ProviderContainer& container_;
    ProviderType item_;
};

class ClaudeApiKeyActions : public ApiKeyActions {
public:
    ClaudeApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container)
        : ApiKeyActions(std::move(service), container, ProviderType::claude) {}
};

class OpenAiApiKeyActions : public ApiKeyActions {
public:
    OpenAiApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container)
        : ApiKeyActions(std::move(service), container, ProviderType::gpt) {}
};

class GeminiApiKeyActions : public ApiKeyActions {
public:
    GeminiApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container)
        : ApiKeyActions(std::move(service), container, ProviderType::gemini) {}
};

extern const Provider<SecureStorageService> secureStorageServiceHolder;

extern const Provider<ApiKeyNotifier> claudeApiKeyHolder;
extern const Provider<ApiKeyNotifier> openAiApiKeyHolder;
extern const Provider<ApiKeyNotifier> geminiApiKeyHolder;

extern const Provider<HasApiKeyNotifier> hasClaudeApiKeyHolder;
extern const Provider<HasApiKeyNotifier> hasOpenAiApiKeyHolder;
extern const Provider<HasApiKeyNotifier> hasGeminiApiKeyHolder;

extern const Provider<ClaudeApiKeyActions> claudeApiKeyActionsHolder;
extern const Provider<OpenAiApiKeyActions> openAiApiKeyActionsHolder;
extern const Provider<GeminiApiKeyActions> geminiApiKeyActionsHolder;
