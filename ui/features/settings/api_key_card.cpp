#include "features/settings/api_key_card.hpp"

#include <QDebug>
#include <QPointer>
#include <typeinfo>

#include "core/errors/secret_free_text.hpp"
#include "core/errors/failure_text.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/api_key_tester.hpp"

namespace {

QString errorTypeName(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromLatin1(typeid(failure).name());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

}  // namespace

ApiKeyCard::ApiKeyCard(QObject* parent) : QObject(parent) {}

void ApiKeyCard::setKeys(ApiKeys* keys) {
    if (keys == keys_) {
        return;
    }
    if (keys_) {
        disconnect(keys_, nullptr, this, nullptr);
    }
    keys_ = keys;
    if (keys_) {
        connect(keys_, &ApiKeys::keyChanged, this, [this](ModelService changed) {
            if (changed == service_) {
                load();
            }
        });
    }
    emit keysChanged();
    load();
}

void ApiKeyCard::setService(const QString& id) {
    const std::optional<ModelService> service = serviceNamed(id);
    if (!service || !isHosted(*service) || *service == service_) {
        return;
    }
    service_ = *service;
    loading_ = true;
    storedKey_.reset();
    emit serviceChanged();
    emit cardChanged();
    load();
}

void ApiKeyCard::load() {
    if (keys_) {
        readStoredKey();
    }
}

QCoro::Task<> ApiKeyCard::readStoredKey() {
    QPointer<ApiKeyCard> self(this);
    const int run = ++loadRun_;
    std::optional<QString> key;
    QString failure;
    try {
        key = co_await keys_->read(service_);
    } catch (...) {
        failure = asyncErrorText(std::current_exception());
    }
    // Only the latest read speaks: the service may have changed meanwhile.
    if (!self || run != self->loadRun_) {
        co_return;
    }
    self->loading_ = false;
    self->loadError_ = withoutSecrets(failure);
    self->storedKey_ = failure.isEmpty() ? key : std::nullopt;
    self->fillFromStore();
}

const ApiKeyService& ApiKeyCard::spec() const { return apiKeyService(service_); }

ApiKeyCard::Status ApiKeyCard::status() const {
    if (testResult_ == true) {
        return TestPassed;
    }
    if (testResult_ == false && !testError_.isEmpty()) {
        return TestFailed;
    }
    if (keyStored() && !editing_) {
        return Configured;
    }
    return NoStatus;
}

QString ApiKeyCard::statusText() const {
    switch (status()) {
        case TestPassed: return spec().successText;
        case TestFailed: return testError_;
        case Configured: return QStringLiteral("API key is configured and ready to use");
        case NoStatus: break;
    }
    return {};
}

void ApiKeyCard::fillFromStore() {
    if (!editing_ && text_.isEmpty() && storedKey_) {
        text_ = *storedKey_;
    }
    emit cardChanged();
}

void ApiKeyCard::edit(const QString& text) {
    if (text == text_ && editing_) {
        return;
    }
    text_ = text;
    editing_ = true;
    // A passed test vouches only for the text it tested.
    if (testResult_ == true) {
        testResult_.reset();
    }
    emit cardChanged();
}

void ApiKeyCard::testConnection() {
    if (!keys_ || !canTest()) {
        return;
    }
    runTest(text_);
}

QCoro::Task<> ApiKeyCard::runTest(QString key) {
    QPointer<ApiKeyCard> self(this);
    const int run = ++testRun_;
    const ModelService service = service_;
    testing_ = true;
    testResult_.reset();
    testError_.clear();
    emit cardChanged();
    std::optional<bool> result;
    QString error;
    try {
        result = co_await self->keys_->test(service, key.trimmed());
    } catch (...) {
        error = QStringLiteral("Connection error: ") + withoutSecrets(asyncErrorText(std::current_exception()), {key}) +
                QStringLiteral(". Check your internet connection and try again.");
    }
    if (!self || run != self->testRun_) {
        co_return;
    }
    self->testing_ = false;
    // A result for a text the user has changed since says nothing about it.
    if (self->text_ == key) {
        self->testResult_ = result.value_or(false);
        self->testError_ = result == true ? QString()
                           : result == false
                               ? self->spec().invalidKeyText + ServiceEndpoints::apiKeyPage(service)
                               : error;
    }
    emit self->cardChanged();
}

void ApiKeyCard::saveKey() {
    if (!keys_ || !canSave()) {
        return;
    }
    runSave(text_);
}

QCoro::Task<> ApiKeyCard::runSave(QString key) {
    QPointer<ApiKeyCard> self(this);
    const ApiKeyService& card = spec();
    try {
        co_await self->keys_->store(card.service, key.trimmed());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const QString details = withoutSecrets(asyncErrorText(failure), {key});
        if (card.logsSaveFailure) {
            qWarning().noquote() << "ERROR: Failed to save API key";
            qWarning().noquote() << "Exception type: " + errorTypeName(failure);
            qWarning().noquote() << "Exception details: " + details;
            qWarning().noquote() << "Stack trace: (not available)";
        }
        if (self) {
            emit self->saveFailed(QStringLiteral("Failed to save API key: ") + details);
        }
        co_return;
    }
    if (self) {
        self->editing_ = false;
        emit self->cardChanged();
        emit self->saved(card.savedText);
    }
}

void ApiKeyCard::deleteKey() {
    if (keys_) {
        runDelete();
    }
}

QCoro::Task<> ApiKeyCard::runDelete() {
    QPointer<ApiKeyCard> self(this);
    const ApiKeyService& card = spec();
    try {
        co_await self->keys_->remove(card.service);
    } catch (...) {
        if (self) {
            emit self->deleteFailed(QStringLiteral("Failed to delete API key: ") +
                                    withoutSecrets(asyncErrorText(std::current_exception()), {self->text_}));
        }
        co_return;
    }
    if (self) {
        self->text_.clear();
        self->editing_ = false;
        emit self->cardChanged();
        emit self->deleted(card.deletedText);
    }
}
