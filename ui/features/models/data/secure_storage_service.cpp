/*
 * Forwards reads, writes, removals and a presence test of API keys to a shared key store as
 * coroutines, with the item name taken from the model service table. A failed write is logged and
 * then raised again; the other operations let an exception through unlogged.
 */
#include "features/models/data/secure_storage_service.hpp"

#include <QDebug>

namespace {

QString errorText(const std::exception& error) {
    if (const auto* plain = dynamic_cast<const PlainException*>(&error)) {
        return plain->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

SecureStorageService::SecureStorageService(std::shared_ptr<SecureKeyStore> store) : store_(std::move(store)) {}

QString SecureStorageService::itemKey(ModelService service) { return factText(modelService(service).keyName); }

QCoro::Task<std::optional<QString>> SecureStorageService::getApiKey(ModelService service) {
    // The local copy lives in the coroutine frame and keeps the key store alive while the read is
    // suspended, even if this object is destroyed meanwhile.
    auto store = store_;
    co_return co_await store->read(itemKey(service));
}

QCoro::Task<> SecureStorageService::setApiKey(ModelService service, QString apiKey) {
    auto store = store_;
    try {
        co_await store->write(itemKey(service), std::move(apiKey));
    } catch (const std::exception& error) {
        // The error names the failure only, never the value.
        qWarning().noquote() << QStringLiteral("ERROR: SecureStorageService.set%1ApiKey failed")
                                    .arg(factText(modelService(service).keyOwner));
        qWarning().noquote() << QStringLiteral("Exception: ") + errorText(error);
        qWarning().noquote() << QStringLiteral("Stack trace: (not recorded)");
        throw;
    }
}

QCoro::Task<> SecureStorageService::deleteApiKey(ModelService service) {
    auto store = store_;
    co_await store->remove(itemKey(service));
}

QCoro::Task<bool> SecureStorageService::hasApiKey(ModelService service) {
    auto store = store_;
    const std::optional<QString> key = co_await store->read(itemKey(service));
    // A stored empty string counts as no key here, though getApiKey returns it as it is.
    co_return key.has_value() && !key->isEmpty();
}
