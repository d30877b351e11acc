#include "features/settings/presentation/api_key_card.hpp"

#include <QDebug>
#include <QPointer>
#include <typeinfo>

#include "core/errors/secret_free_text.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/settings/presentation/api_key_tester.hpp"

namespace {

std::shared_ptr<ApiKeyActions> keyActions(ProviderType item) {
    ProviderContainer& container = ProviderContainer::root();
    switch (item) {
        case ProviderType::claude: return container.read(claudeApiKeyActionsHolder);
        case ProviderType::gemini: return container.read(geminiApiKeyActionsHolder);
        case ProviderType::gpt: return container.read(openAiApiKeyActionsHolder);
        case ProviderType::ollama: break;
    }
    return nullptr;
}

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

ApiKeyCard::ApiKeyCard(QObject* parent) : StateFace(parent) {
    connect(this, &StateFace::stateChanged, this, &ApiKeyCard::fillFromStore);
    setService(Claude);
}

void ApiKeyCard::setService(Service service) {
    if (service == service_ && stored_) {
        return;
    }
    service_ = service;
    stored_.reset();
    stored_.emplace(*this, keyHolder());
    emit serviceChanged();
    fillFromStore();
}

const ApiKeyService& ApiKeyCard::spec() const {
    switch (service_) {
        case Claude: return apiKeyService(ProviderType::claude);
        case Gemini: return apiKeyService(ProviderType::gemini);
        case GPT: return apiKeyService(ProviderType::gpt);
    }
    return apiKeyService(ProviderType::claude);
}

const Provider<ApiKeyNotifier>& ApiKeyCard::keyHolder() const {
    switch (spec().type) {
        case ProviderType::claude: return claudeApiKeyHolder;
        case ProviderType::gemini: return geminiApiKeyHolder;
        case ProviderType::gpt: return openAiApiKeyHolder;
        case ProviderType::ollama: break;
    }
    return claudeApiKeyHolder;
}

bool ApiKeyCard::loading() const {
    const ApiKeyNotifier* holder = stored_ ? stored_->get() : nullptr;
    return holder != nullptr && holder->state().isLoading();
}

QString ApiKeyCard::loadError() const {
    const ApiKeyNotifier* holder = stored_ ? stored_->get() : nullptr;
    if (holder == nullptr) {
        return withoutSecrets(errorText());
    }
    return holder->state().status == AsyncValue<std::optional<QString>>::Status::error
               ? withoutSecrets(holder->state().error)
               : QString();
}

std::optional<QString> ApiKeyCard::storedKey() const {
    const ApiKeyNotifier* holder = stored_ ? stored_->get() : nullptr;
    if (holder == nullptr || !holder->state().value) {
        return std::nullopt;
    }
    return *holder->state().value;
}

bool ApiKeyCard::keyStored() const {
    const std::optional<QString> key = storedKey();
    return key && !key->isEmpty();
}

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
    const std::optional<QString> key = storedKey();
    if (!editing_ && text_.isEmpty() && key) {
        text_ = *key;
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
    if (!canTest()) {
        return;
    }
    runTask(runTest(text_));
}

QCoro::Task<> ApiKeyCard::runTest(QString key) {
    QPointer<ApiKeyCard> self(this);
    const int run = ++testRun_;
    const ProviderType type = spec().type;
    testing_ = true;
    testResult_.reset();
    testError_.clear();
    emit cardChanged();
    std::optional<bool> result;
    QString error;
    try {
        result = co_await ProviderContainer::root().read(apiKeyTesterHolder)->test(type, key.trimmed());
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
                               ? self->spec().invalidKeyText + ServiceEndpoints::apiKeyPage(type)
                               : error;
    }
    emit self->cardChanged();
}

void ApiKeyCard::saveKey() {
    if (!canSave()) {
        return;
    }
    runTask(runSave(text_));
}

QCoro::Task<> ApiKeyCard::runSave(QString key) {
    QPointer<ApiKeyCard> self(this);
    const ApiKeyService& service = spec();
    try {
        co_await keyActions(service.type)->setApiKey(key.trimmed());
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const QString details = withoutSecrets(asyncErrorText(failure), {key});
        if (service.logsSaveFailure) {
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
        emit self->saved(service.savedText);
    }
}

void ApiKeyCard::deleteKey() { runTask(runDelete()); }

QCoro::Task<> ApiKeyCard::runDelete() {
    QPointer<ApiKeyCard> self(this);
    const ApiKeyService& service = spec();
    try {
        co_await keyActions(service.type)->deleteApiKey();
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
        emit self->deleted(service.deletedText);
    }
}
