#pragma once
// The state holders of the stored API keys, and the actions that change a
// key and make its holders read it again.

#include <memory>

#include "core/services/secure_storage_service.hpp"
#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"

using ApiKeyNotifier = AsyncValueNotifier<std::optional<QString>>;
using HasApiKeyNotifier = AsyncValueNotifier<bool>;

// Writes or deletes one service's key, then invalidates its key holder and
// its has-key holder, in this order. A failed write invalidates nothing.
class ApiKeyActions {
public:
    ApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container, ApiKeyItem item);

    QCoro::Task<> setApiKey(QString apiKey);
    QCoro::Task<> deleteApiKey();

private:
    void invalidateHolders();

    std::shared_ptr<SecureStorageService> service_;
    ProviderContainer& container_;
    ApiKeyItem item_;
};

class ClaudeApiKeyActions : public ApiKeyActions {
public:
    ClaudeApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container)
        : ApiKeyActions(std::move(service), container, ApiKeyItem::claude) {}
};

class OpenAiApiKeyActions : public ApiKeyActions {
public:
    OpenAiApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container)
        : ApiKeyActions(std::move(service), container, ApiKeyItem::gpt) {}
};

class GeminiApiKeyActions : public ApiKeyActions {
public:
    GeminiApiKeyActions(std::shared_ptr<SecureStorageService> service, ProviderContainer& container)
        : ApiKeyActions(std::move(service), container, ApiKeyItem::gemini) {}
};

extern const Provider<SecureStorageService> secureStorageServiceProvider;

extern const Provider<ApiKeyNotifier> claudeApiKeyProvider;
extern const Provider<ApiKeyNotifier> openAiApiKeyProvider;
extern const Provider<ApiKeyNotifier> geminiApiKeyProvider;

extern const Provider<HasApiKeyNotifier> hasClaudeApiKeyProvider;
extern const Provider<HasApiKeyNotifier> hasOpenAiApiKeyProvider;
extern const Provider<HasApiKeyNotifier> hasGeminiApiKeyProvider;

extern const Provider<ClaudeApiKeyActions> claudeApiKeyActionsProvider;
extern const Provider<OpenAiApiKeyActions> openAiApiKeyActionsProvider;
extern const Provider<GeminiApiKeyActions> geminiApiKeyActionsProvider;
