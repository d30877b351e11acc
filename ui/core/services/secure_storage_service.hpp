#pragma once
// Reads, writes, deletes and tests the API keys of the three hosted services.
// Any number of instances may exist; they all address the same items.

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/services/secure_key_store.hpp"

enum class ApiKeyItem { claude, gpt, gemini };

class SecureStorageService {
public:
    explicit SecureStorageService(std::shared_ptr<SecureKeyStore> store);

    // "claude_api_key", "openai_api_key", "google_api_key".
    static QString itemKey(ApiKeyItem item);

    QCoro::Task<std::optional<QString>> getApiKey(ApiKeyItem item);
    // Stores the text unchanged; a failure is printed and raised again.
    QCoro::Task<> setApiKey(ApiKeyItem item, QString apiKey);
    QCoro::Task<> deleteApiKey(ApiKeyItem item);
    // Whether the item exists and is not empty.
    QCoro::Task<bool> hasApiKey(ApiKeyItem item);

    QCoro::Task<std::optional<QString>> getClaudeApiKey() { return getApiKey(ApiKeyItem::claude); }
    QCoro::Task<> setClaudeApiKey(QString apiKey) { return setApiKey(ApiKeyItem::claude, std::move(apiKey)); }
    QCoro::Task<> deleteClaudeApiKey() { return deleteApiKey(ApiKeyItem::claude); }
    QCoro::Task<bool> hasClaudeApiKey() { return hasApiKey(ApiKeyItem::claude); }

    QCoro::Task<std::optional<QString>> getOpenAiApiKey() { return getApiKey(ApiKeyItem::gpt); }
    QCoro::Task<> setOpenAiApiKey(QString apiKey) { return setApiKey(ApiKeyItem::gpt, std::move(apiKey)); }
    QCoro::Task<> deleteOpenAiApiKey() { return deleteApiKey(ApiKeyItem::gpt); }
    QCoro::Task<bool> hasOpenAiApiKey() { return hasApiKey(ApiKeyItem::gpt); }

    QCoro::Task<std::optional<QString>> getGoogleApiKey() { return getApiKey(ApiKeyItem::gemini); }
    QCoro::Task<> setGoogleApiKey(QString apiKey) { return setApiKey(ApiKeyItem::gemini, std::move(apiKey)); }
    QCoro::Task<> deleteGoogleApiKey() { return deleteApiKey(ApiKeyItem::gemini); }
    QCoro::Task<bool> hasGoogleApiKey() { return hasApiKey(ApiKeyItem::gemini); }

private:
    std::shared_ptr<SecureKeyStore> store_;
};
