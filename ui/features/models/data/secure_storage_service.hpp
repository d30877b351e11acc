#pragma once
// Reads, writes, deletes and tests the API keys of the three hosted services.
// Any number of instances may exist; they all address the same items.
// Ollama has no key: it is never asked for one.

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/services/secure_key_store.hpp"
#include "features/models/domain/model_service.hpp"


class SecureStorageService {
public:
    explicit SecureStorageService(std::shared_ptr<SecureKeyStore> store);

    // The keyring entry of its key (see the model service table).
    static QString itemKey(ModelService service);

    QCoro::Task<std::optional<QString>> getApiKey(ModelService service);
    // Stores the text unchanged; a failure is printed and raised again.
    QCoro::Task<> setApiKey(ModelService service, QString apiKey);
    QCoro::Task<> deleteApiKey(ModelService service);
    // Whether the item exists and is not empty.
    QCoro::Task<bool> hasApiKey(ModelService service);

    QCoro::Task<std::optional<QString>> getClaudeApiKey() { return getApiKey(ModelService::claude); }
    QCoro::Task<> setClaudeApiKey(QString apiKey) { return setApiKey(ModelService::claude, std::move(apiKey)); }
    QCoro::Task<> deleteClaudeApiKey() { return deleteApiKey(ModelService::claude); }
    QCoro::Task<bool> hasClaudeApiKey() { return hasApiKey(ModelService::claude); }

    QCoro::Task<std::optional<QString>> getOpenAIApiKey() { return getApiKey(ModelService::gpt); }
    QCoro::Task<> setOpenAIApiKey(QString apiKey) { return setApiKey(ModelService::gpt, std::move(apiKey)); }
    QCoro::Task<> deleteOpenAIApiKey() { return deleteApiKey(ModelService::gpt); }
    QCoro::Task<bool> hasOpenAIApiKey() { return hasApiKey(ModelService::gpt); }

    QCoro::Task<std::optional<QString>> getGoogleApiKey() { return getApiKey(ModelService::gemini); }
    QCoro::Task<> setGoogleApiKey(QString apiKey) { return setApiKey(ModelService::gemini, std::move(apiKey)); }
    QCoro::Task<> deleteGoogleApiKey() { return deleteApiKey(ModelService::gemini); }
    QCoro::Task<bool> hasGoogleApiKey() { return hasApiKey(ModelService::gemini); }

private:
    std::shared_ptr<SecureKeyStore> store_;
};
