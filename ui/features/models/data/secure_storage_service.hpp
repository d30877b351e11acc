#pragma once
// Reads, writes, deletes and tests the API keys of the three hosted services.
// Any number of instances may exist; they all address the same items.
// Ollama has no key: it is never asked for one.

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/services/secure_key_store.hpp"
#include "features/models/domain/provider_type.hpp"


class SecureStorageService {
public:
    explicit SecureStorageService(std::shared_ptr<SecureKeyStore> store);

    // "claude_api_key", "openai_api_key", "google_api_key".
    static QString itemKey(ProviderType service);

    QCoro::Task<std::optional<QString>> getApiKey(ProviderType service);
    // Stores the text unchanged; a failure is printed and raised again.
    QCoro::Task<> setApiKey(ProviderType service, QString apiKey);
    QCoro::Task<> deleteApiKey(ProviderType service);
    // Whether the item exists and is not empty.
    QCoro::Task<bool> hasApiKey(ProviderType service);

    QCoro::Task<std::optional<QString>> getClaudeApiKey() { return getApiKey(ProviderType::claude); }
    QCoro::Task<> setClaudeApiKey(QString apiKey) { return setApiKey(ProviderType::claude, std::move(apiKey)); }
    QCoro::Task<> deleteClaudeApiKey() { return deleteApiKey(ProviderType::claude); }
    QCoro::Task<bool> hasClaudeApiKey() { return hasApiKey(ProviderType::claude); }

    QCoro::Task<std::optional<QString>> getOpenAiApiKey() { return getApiKey(ProviderType::gpt); }
    QCoro::Task<> setOpenAiApiKey(QString apiKey) { return setApiKey(ProviderType::gpt, std::move(apiKey)); }
    QCoro::Task<> deleteOpenAiApiKey() { return deleteApiKey(ProviderType::gpt); }
    QCoro::Task<bool> hasOpenAiApiKey() { return hasApiKey(ProviderType::gpt); }

    QCoro::Task<std::optional<QString>> getGoogleApiKey() { return getApiKey(ProviderType::gemini); }
    QCoro::Task<> setGoogleApiKey(QString apiKey) { return setApiKey(ProviderType::gemini, std::move(apiKey)); }
    QCoro::Task<> deleteGoogleApiKey() { return deleteApiKey(ProviderType::gemini); }
    QCoro::Task<bool> hasGoogleApiKey() { return hasApiKey(ProviderType::gemini); }

private:
    std::shared_ptr<SecureKeyStore> store_;
};
