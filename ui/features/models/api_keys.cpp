#include "features/models/api_keys.hpp"

#include <QPointer>

ApiKeys::ApiKeys(std::shared_ptr<SecureStorageService> storage, std::shared_ptr<ApiKeyTester> tester, QObject* parent)
    : QObject(parent), storage_(std::move(storage)), tester_(std::move(tester)) {}

QCoro::Task<std::optional<QString>> ApiKeys::read(ModelService service) {
    auto storage = storage_;
    co_return co_await storage->getApiKey(service);
}

QCoro::Task<> ApiKeys::store(ModelService service, QString apiKey) {
    QPointer<ApiKeys> self(this);
    auto storage = storage_;
    co_await storage->setApiKey(service, std::move(apiKey));
    if (self) {
        emit self->keyChanged(service);
    }
}

QCoro::Task<> ApiKeys::remove(ModelService service) {
    QPointer<ApiKeys> self(this);
    auto storage = storage_;
    co_await storage->deleteApiKey(service);
    if (self) {
        emit self->keyChanged(service);
    }
}

QCoro::Task<bool> ApiKeys::test(ModelService service, QString apiKey) {
    auto tester = tester_;
    co_return co_await tester->test(service, std::move(apiKey));
}
