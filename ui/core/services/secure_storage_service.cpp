/*
 * Maps each API key item to a fixed key in the secure store and forwards the operations to it.
 * Failures reach the caller from all of them, but only a failed set is also logged here. The store
 * is shared and no key is cached, so every read goes back to it.
 */
#include "core/services/secure_storage_service.hpp"

#include <QDebug>

namespace {

// The service part of the set operation's name, for its failure line.
QLatin1String operationName(ApiKeyItem item) {
    // The gemini item gives "Google", so its failure line names setGoogleApiKey, like the method
    // in the header.
    switch (item) {
        case ApiKeyItem::claude: return QLatin1String("Claude");
        case ApiKeyItem::gpt: return QLatin1String("OpenAi");
        case ApiKeyItem::gemini: return QLatin1String("Google");
    }
    return {};
}

QString errorText(const std::exception& error) {
    // A PlainException already carries its message as a QString; the what() text of others is
    // decoded as UTF-8.
    if (const auto* plain = dynamic_cast<const PlainException*>(&error)) {
        return plain->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

SecureStorageService::SecureStorageService(std::shared_ptr<SecureKeyStore> store) : store_(std::move(store)) {}

// These strings address what is already stored: changing one would make existing keys appear
// missing.
QString SecureStorageService::itemKey(ApiKeyItem item) {
    switch (item) {
        case ApiKeyItem::claude: return QStringLiteral("claude_api_key");
        case ApiKeyItem::gpt: return QStringLiteral("openai_api_key");
        case ApiKeyItem::gemini: return QStringLiteral("google_api_key");
    }
    return {};
}

QCoro::Task<std::optional<QString>> SecureStorageService::getApiKey(ApiKeyItem item) {
    // The local shared_ptr keeps the store alive while the coroutine is suspended, even if the
    // service goes away.
    auto store = store_;
    co_return co_await store->read(itemKey(item));
}

QCoro::Task<> SecureStorageService::setApiKey(ApiKeyItem item, QString apiKey) {
    auto store = store_;
    try {
        co_await store->write(itemKey(item), std::move(apiKey));
    } catch (const std::exception& error) {
        // The error names the failure only, never the value.
        qWarning().noquote() << QStringLiteral("ERROR: SecureStorageService.set%1ApiKey failed").arg(operationName(item));
        qWarning().noquote() << QStringLiteral("Exception: ") + errorText(error);
        qWarning().noquote() << QStringLiteral("Stack trace: (not recorded)");
        // Raises the same exception again, so an awaiting ApiKeyActions stops before it
        // invalidates its holders.
        throw;
    }
}

QCoro::Task<> SecureStorageService::deleteApiKey(ApiKeyItem item) {
    auto store = store_;
    co_await store->remove(itemKey(item));
}

QCoro::Task<bool> SecureStorageService::hasApiKey(ApiKeyItem item) {
    auto store = store_;
    const std::optional<QString> key = co_await store->read(itemKey(item));
    // An empty stored text counts as no key here, though getApiKey returns it as a value.
    co_return key.has_value() && !key->isEmpty();
}
