#include "features/models/data/secure_storage_service.hpp"

#include <QDebug>

namespace {

// The service part of the set operation's name, for its failure line.
QLatin1String operationName(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return QLatin1String("Claude");
        case ProviderType::gpt: return QLatin1String("OpenAi");
        case ProviderType::gemini: return QLatin1String("Google");
        case ProviderType::ollama: break;
    }
    return {};
}

QString errorText(const std::exception& error) {
    if (const auto* plain = dynamic_cast<const PlainException*>(&error)) {
        return plain->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

SecureStorageService::SecureStorageService(std::shared_ptr<SecureKeyStore> store) : store_(std::move(store)) {}

QString SecureStorageService::itemKey(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return QStringLiteral("claude_api_key");
        case ProviderType::gpt: return QStringLiteral("openai_api_key");
        case ProviderType::gemini: return QStringLiteral("google_api_key");
        case ProviderType::ollama: break;
    }
    return {};
}

QCoro::Task<std::optional<QString>> SecureStorageService::getApiKey(ProviderType service) {
    auto store = store_;
    co_return co_await store->read(itemKey(service));
}

QCoro::Task<> SecureStorageService::setApiKey(ProviderType service, QString apiKey) {
    auto store = store_;
    try {
        co_await store->write(itemKey(service), std::move(apiKey));
    } catch (const std::exception& error) {
        // The error names the failure only, never the value.
        qWarning().noquote() << QStringLiteral("ERROR: SecureStorageService.set%1ApiKey failed").arg(operationName(service));
        qWarning().noquote() << QStringLiteral("Exception: ") + errorText(error);
        qWarning().noquote() << QStringLiteral("Stack trace: (not recorded)");
        throw;
    }
}

QCoro::Task<> SecureStorageService::deleteApiKey(ProviderType service) {
    auto store = store_;
    co_await store->remove(itemKey(service));
}

QCoro::Task<bool> SecureStorageService::hasApiKey(ProviderType service) {
    auto store = store_;
    const std::optional<QString> key = co_await store->read(itemKey(service));
    co_return key.has_value() && !key->isEmpty();
}
