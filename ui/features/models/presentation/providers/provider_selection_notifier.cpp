/*
 * Keeps the service, model, key and address that answer, starting with the local server. A local
 * selection takes effect at once, whereas a hosted one first awaits its stored key. Both advance
 * the same request counter, which lets a key read that finishes late notice that it was overtaken.
 */
#include "features/models/presentation/providers/provider_selection_notifier.hpp"

#include <QPointer>

#include "core/errors/plain_exception.hpp"
#include "features/models/data/secure_storage_service.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/presentation/providers/service_key_holders.hpp"

namespace {

ProviderSelectionState ollamaSelection(const QString& model) {
    return ProviderSelectionState{ProviderType::ollama, model, std::nullopt, ServiceEndpoints::ollamaBaseUrl()};
}

// Whatever is neither gemini nor claude is named OpenAI, so only hosted services belong here.
QString missingKeyText(ProviderType service) {
    const QString name = service == ProviderType::gemini  ? QStringLiteral("Google")
                         : service == ProviderType::claude ? QStringLiteral("Claude")
                                                           : QStringLiteral("OpenAI");
    return name + QStringLiteral(" API key not configured.\n\nGet your API key from:\n") +
           ServiceEndpoints::apiKeyPage(service) + QStringLiteral("\n\nThen add it in Settings.");
}

}  // namespace

ModelSelection::ModelSelection(std::shared_ptr<SecureKeyStore> keyStore)
    : StateNotifier<ProviderSelectionState>(ollamaSelection(QStringLiteral("llama3.2"))),
      keyStore_(std::move(keyStore)) {}

void ModelSelection::selectOllama(const QString& model) {
    // Counted although nothing is awaited: if selectClaude took request 1 and still waits, this
    // makes it 2, and the resumed read ends without effect.
    ++latestRequest_;
    setState(ollamaSelection(model));
}

QCoro::Task<> ModelSelection::selectGemini(QString model) {
    return selectHosted(ProviderType::gemini, std::move(model));
}

QCoro::Task<> ModelSelection::selectClaude(QString model) {
    return selectHosted(ProviderType::claude, std::move(model));
}

QCoro::Task<> ModelSelection::selectGPT(QString model) {
    return selectHosted(ProviderType::gpt, std::move(model));
}

QCoro::Task<> ModelSelection::selectHosted(ProviderType service, QString model) {
    // The notifier may be destroyed during the await, so after it members are reached only through
    // self, once checked.
    QPointer<ModelSelection> self(this);
    const quint64 request = ++latestRequest_;
    SecureStorageService storage(keyStore_);
    const std::optional<QString> key = co_await storage.getApiKey(service);
    // A selection made while the keyring answered is the user's latest
    // choice; this older one neither replaces it nor reports anything.
    if (!self || self->latestRequest_ != request) {
        co_return;
    }
    // An empty stored key counts as missing. Throwing before setState leaves the earlier selection
    // in place.
    if (!key || key->isEmpty()) {
        throw PlainException(missingKeyText(service));
    }
    self->setState(ProviderSelectionState{service, model, key, ServiceEndpoints::hostedBaseUrl(service)});
}
