/*
 * Follows the stored key of the service named from QML and turns its async state into an
 * ApiKeyValue, which stays "loading" while nothing is followed. Saving and deleting run as
 * coroutines on the service's key actions, and each emits its signal once the awaited call has
 * returned without throwing.
 */
#include "features/models/presentation/api_key_face.hpp"

#include <QPointer>

#include "core/errors/state_error.hpp"

namespace {

// Refuses both an unset service and the local server, which has no key. It throws inside the
// caller's run(), before any key task starts.
ProviderType hostedService(const std::optional<ProviderType>& service) {
    if (!service || *service == ProviderType::ollama) {
        throw StateError("No hosted model service chosen for the API key");
    }
    return *service;
}

}  // namespace

QString ApiKeyFace::service() const { return service_ ? providerName(*service_) : QString(); }

void ApiKeyFace::setService(const QString& service) {
    if (service == this->service()) {
        return;
    }
    service_ = providerTypeNamed(service);
    // The old holder is dropped first, so "ollama" or an unknown name leaves none and state() no
    // longer reports the previous service's key.
    holder_.reset();
    if (service_ && *service_ != ProviderType::ollama) {
        holder_.emplace(*this, storedKeyHolderOf(*service_));
    }
    emit serviceChanged();
    emit stateChanged();
}

ApiKeyValue ApiKeyFace::state() const {
    ApiKeyValue value;
    const ApiKeyNotifier* notifier = holder_ ? holder_->get() : nullptr;
    if (notifier == nullptr) {
        return value;
    }
    const AsyncValue<std::optional<QString>>& stored = notifier->state();
    switch (stored.status) {
        case AsyncValue<std::optional<QString>>::Status::loading: return value;
        case AsyncValue<std::optional<QString>>::Status::error:
            value.status = QStringLiteral("error");
            value.loadError = stored.error;
            return value;
        case AsyncValue<std::optional<QString>>::Status::data: break;
    }
    value.status = QStringLiteral("loaded");
    // A missing key and a stored empty text both end up as an empty storedKey with hasKey false.
    value.storedKey = stored.value->value_or(QString());
    value.hasKey = !value.storedKey.isEmpty();
    return value;
}

void ApiKeyFace::saveKey(const QString& apiKey) {
    // The service is handed over by value, so a later setService() does not redirect a save
    // already under way.
    run([&] { runTask(save(hostedService(service_), apiKey.trimmed())); });
}

void ApiKeyFace::deleteKey() {
    run([&] { runTask(remove(hostedService(service_))); });
}

QCoro::Task<> ApiKeyFace::save(ProviderType service, QString apiKey) {
    QPointer<ApiKeyFace> self(this);
    co_await keyActionsOf(service)->setApiKey(std::move(apiKey));
    if (self) {
        emit self->saved();
    }
}

QCoro::Task<> ApiKeyFace::remove(ProviderType service) {
    QPointer<ApiKeyFace> self(this);
    co_await keyActionsOf(service)->deleteApiKey();
    if (self) {
        emit self->deleted();
    }
}
