/*
 * Reads, stores, removes and tests keys by service, and counts the changes to each service's key
 * so that current() can tell when a key read earlier is out of date. Storing and removing count
 * and signal only after the storage has finished, so a call that throws announces nothing.
 */
#include "features/models/api_keys.hpp"

#include <QPointer>

ApiKeys::ApiKeys(std::shared_ptr<SecureStorageService> storage, std::shared_ptr<ApiKeyTester> tester, QObject* parent)
    : QObject(parent), storage_(std::move(storage)), tester_(std::move(tester)) {}

QCoro::Task<std::optional<QString>> ApiKeys::read(ModelService service) {
    // The local copy keeps the storage alive should this object go during the wait.
    auto storage = storage_;
    co_return co_await storage->getApiKey(service);
}

QCoro::Task<> ApiKeys::store(ModelService service, QString apiKey) {
    QPointer<ApiKeys> self(this);
    auto storage = storage_;
    co_await storage->setApiKey(service, std::move(apiKey));
    // This object may have been destroyed while the storage worked.
    if (self) {
        self->changed(service);
    }
}

QCoro::Task<> ApiKeys::remove(ModelService service) {
    QPointer<ApiKeys> self(this);
    auto storage = storage_;
    co_await storage->deleteApiKey(service);
    if (self) {
        self->changed(service);
    }
}

QCoro::Task<bool> ApiKeys::test(ModelService service, QString apiKey) {
    auto tester = tester_;
    co_return co_await tester->test(service, std::move(apiKey));
}

void ApiKeys::changed(ModelService service) {
    // Counted before the signal, so a directly connected slot already sees the new number.
    ++changes_[service];
    emit keyChanged(service);
}

quint64 ApiKeys::changes(ModelService service) const {
    const auto found = changes_.find(service);
    return found == changes_.end() ? 0 : found->second;
}

QCoro::Task<std::optional<QString>> ApiKeys::current(ModelService service, std::optional<QString> known,
                                                      quint64 knownAt) {
    QPointer<ApiKeys> self(this);
    auto storage = storage_;
    // A change made while the keyring answered is read again.
    while (self && self->changes(service) != knownAt) {
        // Noted before the read: if knownAt was 3 and the count is 4, the key is read again, and
        // once more if the count reaches 5 meanwhile.
        knownAt = self->changes(service);
        known = co_await storage->getApiKey(service);
    }
    // An empty key is reported as no key, and so is any key once this object is gone.
    if (!self || (known && known->isEmpty())) {
        known.reset();
    }
    co_return known;
}
