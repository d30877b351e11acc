/*
 * Holds the current selection and the one client made for it, and fills the list of models on
 * offer. Choices end in select, which replaces the selection, drops the client and tells
 * listeners; client() makes the next one on demand. Selections, key reads and list reads take a
 * number from a counter before they wait and compare it afterwards: an answer whose number is no
 * longer the latest is dropped. After a wait the object itself may be gone, hence the QPointer
 * checks and the local copies of shared pointers.
 */
#include "features/models/model_selection.hpp"

#include <QDebug>

#include "core/errors/plain_exception.hpp"
#include "core/errors/failure_text.hpp"
#include "features/models/data/provider_registry.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/domain/short_model_name.hpp"

namespace {

ServiceSelection ollamaSelection(const QString& model) {
    return ServiceSelection{ModelService::ollama, model, std::nullopt, ServiceEndpoints::ollamaBaseUrl()};
}

QString missingKeyText(ModelService service) {
    return factText(modelService(service).keyOwner) +
           QStringLiteral(" API key not configured.\n\nGet your API key from:\n") +
           ServiceEndpoints::apiKeyPage(service) + QStringLiteral("\n\nThen add it in Settings.");
}

QCoro::Task<> done() { co_return; }

ModelCatalogue catalogueOf(const InstalledModels& installed) {
    ModelCatalogue models;
    for (const auto& [name, text] : installed) {
        models.emplace_back(name, ModelInfo{text, std::nullopt, std::nullopt});
    }
    return models;
}

}  // namespace

std::shared_ptr<ModelProvider> ModelSelection::serviceClient(const ServiceSelection& selection) {
    return ProviderRegistry::createProvider(configForSelection(selection), selection.service);
}

ModelSelection::ModelSelection(std::shared_ptr<ApiKeys> keys, OllamaReadiness ollamaReady,
                               std::shared_ptr<ModelRepository> installedModels, MakeClient makeClient,
                               QObject* parent)
    : QObject(parent),
      keys_(std::move(keys)),
      ollamaReady_(std::move(ollamaReady)),
      installedModels_(std::move(installedModels)),
      makeClient_(std::move(makeClient)),
      selection_(ollamaSelection(defaultModel(ModelService::ollama))) {
    connect(keys_.get(), &ApiKeys::keyChanged, this, &ModelSelection::takeChangedKey);
}

QString ModelSelection::service() const { return serviceId(selection_.service); }

QString ModelSelection::shortModelName() const { return ::shortModelName(selection_.model); }

std::shared_ptr<ModelProvider> ModelSelection::client() {
    if (!client_) {
        if (selection_.service != ModelService::ollama && !selection_.apiKey) {
            throw PlainException(missingKeyText(selection_.service));
        }
        // If makeClient_ throws, client_ stays empty and the next call tries again.
        client_ = makeClient_(selection_);
    }
    return client_;
}

QCoro::Task<std::shared_ptr<ModelProvider>> ModelSelection::clientFor(TakenSelection taken) {
    QPointer<ModelSelection> self(this);
    ServiceSelection& selection = taken.selection;
    if (isHosted(selection.service)) {
        auto keys = keys_;
        selection.apiKey = co_await keys->current(selection.service, selection.apiKey, taken.keyChanges);
        if (!selection.apiKey) {
            throw PlainException(missingKeyText(selection.service));
        }
    }
    if (!self) {
        throw PlainException(QStringLiteral("The application is closing."));
    }
    // The client of the selection of this moment serves when it is the same.
    const bool current = selection.service == self->selection_.service && selection.model == self->selection_.model &&
                         selection.apiKey == self->selection_.apiKey && selection.baseUrl == self->selection_.baseUrl;
    // When all four fields are equal the cached client is reused, or made and cached. A client for
    // an older selection is made for this send and not kept, so client_ goes on matching
    // selection_.
    co_return current ? self->client() : self->makeClient_(selection);
}

void ModelSelection::select(ServiceSelection next) {
    const bool serviceChanged = next.service != selection_.service;
    selection_ = std::move(next);
    // Dropped before the signal, so a listener that calls client() gets one for the new selection.
    client_.reset();
    // The list is the new service's by the time anyone hears of the change.
    if (serviceChanged) {
        showAvailableModels();
    }
    emit selectionChanged();
}

void ModelSelection::loadAvailableModels() {
    modelsLoaded_ = true;
    installed_.reset();
    installedFailed_ = false;
    // Cleared even if a read is running, so that showAvailableModels can start a new one. With
    // Ollama selected, the first call moves the counter to 1 and starts read 2; a second call
    // during that read moves it to 3 and starts read 4, and the answer to 2 is dropped.
    readingInstalled_ = false;
    ++latestModelRead_;  // a read under way answers for an earlier moment
    showAvailableModels();
}

void ModelSelection::showAvailableModels() {
    // Until loadAvailableModels has run once, a change of service neither fills the list nor asks
    // for the installed models.
    if (!modelsLoaded_) {
        return;
    }
    if (selection_.service != ModelService::ollama) {
        availableModels_.show(AvailableModels::forService(selection_.service));
    } else if (installed_) {
        availableModels_.show(*installed_);
    } else if (installedFailed_) {
        availableModels_.showFailure();
    } else {
        availableModels_.showLoading();
        if (!readingInstalled_) {
            // Set before the call because a QCoro task runs at once up to its first wait: should
            // the fetch finish without waiting, it clears the flag, and setting it afterwards
            // would block later reads. While it is set, leaving Ollama and returning starts no
            // second read.
            readingInstalled_ = true;
            fetchInstalledModels(++latestModelRead_);
        }
    }
}

QCoro::Task<> ModelSelection::fetchInstalledModels(quint64 read) {
    QPointer<ModelSelection> self(this);
    auto repository = installedModels_;
    std::optional<ModelCatalogue> models;
    try {
        models = catalogueOf(co_await repository->fetchOllamaModels(ServiceEndpoints::ollamaBaseUrl()));
    } catch (...) {
        // The dialog says the list failed, until the list is asked for anew.
    }
    // An overtaken read leaves the flags alone, as they now describe the newer state.
    if (!self || self->latestModelRead_ != read) {
        co_return;
    }
    self->readingInstalled_ = false;
    self->installed_ = std::move(models);
    // An empty list counts as success, since models then holds a catalogue with no entries; a
    // failed fetch leaves it nullopt.
    self->installedFailed_ = !self->installed_;
    if (self->selection_.service == ModelService::ollama) {
        self->showAvailableModels();
    }
}

// The key the current client carries may be wrong or deleted: no client
// is made with it again, and the stored key is read anew.
void ModelSelection::takeChangedKey(ModelService service) {
    if (service != selection_.service || service == ModelService::ollama) {
        return;
    }
    // From here until the key is read, client() throws the missing-key text, while clientFor asks
    // keys_ itself.
    selection_.apiKey.reset();
    client_.reset();
    readSelectedKey(service);
}

QCoro::Task<> ModelSelection::readSelectedKey(ModelService service) {
    QPointer<ModelSelection> self(this);
    // Copied without an increment, since reading a key is not a selection and must not cancel one
    // in progress.
    const quint64 selection = latestRequest_;
    const quint64 read = ++latestKeyRead_;
    auto keys = keys_;
    // Counted before the read: if the key changes while it is being read, keyReadAt_ ends up
    // behind the real count, and the key is not mistaken for the newest.
    const quint64 changes = keys->changes(service);
    std::optional<QString> key;
    try {
        key = co_await keys->read(service);
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️  Reading the changed API key failed: ") +
                                    asyncErrorText(std::current_exception());
    }
    // A later selection brought its own key; a later change is read anew.
    if (!self || self->latestRequest_ != selection || self->latestKeyRead_ != read) {
        co_return;
    }
    self->keyReadAt_ = changes;
    if (key && !key->isEmpty()) {
        self->selection_.apiKey = key;
        self->client_.reset();
    }
}

void ModelSelection::selectOllama(const QString& model) {
    // Makes a hosted selection still waiting for its key give up.
    ++latestRequest_;
    select(ollamaSelection(model));
}

QCoro::Task<> ModelSelection::selectGemini(QString model) { return selectHosted(ModelService::gemini, std::move(model)); }

QCoro::Task<> ModelSelection::selectClaude(QString model) { return selectHosted(ModelService::claude, std::move(model)); }

QCoro::Task<> ModelSelection::selectGPT(QString model) { return selectHosted(ModelService::gpt, std::move(model)); }

QCoro::Task<> ModelSelection::selectHosted(ModelService service, QString model) {
    QPointer<ModelSelection> self(this);
    const quint64 request = ++latestRequest_;
    auto keys = keys_;
    const quint64 changes = keys->changes(service);
    const std::optional<QString> key = co_await keys->read(service);
    // A selection made while the keyring answered is the user's latest
    // choice; this older one neither replaces it nor reports anything.
    if (!self || self->latestRequest_ != request) {
        co_return;
    }
    if (!key || key->isEmpty()) {
        throw PlainException(missingKeyText(service));
    }
    // Set before select, whose signal may lead a listener to call take(), which pairs this count
    // with the key.
    self->keyReadAt_ = changes;
    self->select(ServiceSelection{service, model, key, ServiceEndpoints::hostedBaseUrl(service)});
}

// Not a coroutine: the select operation of a service, started now.
QCoro::Task<> ModelSelection::selectModel(ModelService service, QString model) {
    if (isHosted(service)) {
        return selectHosted(service, std::move(model));
    }
    selectOllama(model);
    return done();
}

void ModelSelection::chooseService(const QString& service, QObject* asker) {
    if (const std::optional<ModelService> type = serviceNamed(service)) {
        // The returned task is not awaited; the coroutine runs on, and reportFailure turns its
        // exceptions into errorText.
        reportFailure(choose(*type, asker));
    } else {
        fail(QStringLiteral("Unknown model service: ") + service);
    }
}

void ModelSelection::storeKeyAndChoose(const QString& service, const QString& apiKey) {
    if (const std::optional<ModelService> type = serviceNamed(service)) {
        // A key of spaces alone becomes empty here and is then ignored without an error.
        reportFailure(storeKeyAndChoose(*type, apiKey.trimmed()));
    } else {
        fail(QStringLiteral("Unknown model service: ") + service);
    }
}

void ModelSelection::chooseModel(const QString& model) {
    const ModelService service = selection_.service;
    QCoro::Task<> selection = selectModel(service, model);
    // The task is a parameter, so it moves into the coroutine's own frame; a capture would die
    // with the temporary lambda while the coroutine still waits.
    [](QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            qWarning().noquote() << QStringLiteral("⚠️  Model selection failed: ") +
                                        asyncErrorText(std::current_exception());
        }
    }(std::move(selection));
    // May come before the selection changes: a hosted service can still be waiting for its key,
    // while Ollama has switched already.
    emit modelChosen(serviceId(service));
}

void ModelSelection::clearError() {
    if (!errorText_.isEmpty()) {
        errorText_.clear();
        emit errorTextChanged();
    }
}

void ModelSelection::fail(const QString& message) {
    errorText_ = message;
    emit errorTextChanged();
}

QCoro::Task<> ModelSelection::reportFailure(QCoro::Task<> action) {
    QPointer<ModelSelection> self(this);
    QString failure;
    try {
        co_await std::move(action);
    } catch (...) {
        failure = asyncErrorText(std::current_exception());
    }
    if (self && !failure.isEmpty()) {
        self->fail(failure);
    }
}

QCoro::Task<> ModelSelection::choose(ModelService service, QPointer<QObject> asker) {
    QPointer<ModelSelection> self(this);
    if (service == ModelService::ollama) {
        // Counted before the check, so a pending hosted selection is dropped even if the server
        // proves not ready.
        const quint64 request = ++latestRequest_;
        const bool ready = co_await ollamaReady_();
        // A choice made while the server was checked is the user's latest.
        if (!self || self->latestRequest_ != request) {
            co_return;
        }
        if (!ready) {
            emit self->ollamaSetupNeeded(asker);
            co_return;
        }
        self->selectOllama();
        co_return;
    }
    std::optional<QString> refusal;
    try {
        QCoro::Task<> selection = selectModel(service, defaultModel(service));
        co_await std::move(selection);
    } catch (const PlainException& failure) {
        // PlainException, which a missing key raises, becomes a request for a key; other
        // exceptions go on to reportFailure.
        refusal = failure.message();
    }
    if (refusal && self) {
        emit self->apiKeyNeeded(asker, serviceId(service), *refusal);
    }
}

QCoro::Task<> ModelSelection::storeKeyAndChoose(ModelService service, QString apiKey) {
    QPointer<ModelSelection> self(this);
    if (service == ModelService::ollama || apiKey.isEmpty()) {
        co_return;
    }
    // A keyChanged signal during the store does not touch latestRequest_, so it cannot cancel this
    // selection the way a newer choice does.
    const quint64 request = ++latestRequest_;
    auto keys = keys_;
    QCoro::Task<> storing = keys->store(service, std::move(apiKey));
    co_await std::move(storing);
    // The key stays stored; a choice made meanwhile is the user's latest.
    if (self && self->latestRequest_ == request) {
        QCoro::Task<> selection = self->selectModel(service, defaultModel(service));
        co_await std::move(selection);
    }
}
