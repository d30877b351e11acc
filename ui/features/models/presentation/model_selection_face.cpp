/*
 * Reads the current selection for QML and changes it through coroutines that share select(). For
 * the local server, choose() checks the status first; for a hosted service it simply tries the
 * selection and takes a PlainException as the request for a key. Either refusal goes out as a
 * signal naming the asker. Storing a key leads to a selection too, while chooseModel keeps the
 * current service and does not wait.
 */
#include "features/models/presentation/model_selection_face.hpp"

#include <QDebug>
#include <QPointer>

#include "app/providers/service_providers.hpp"
#include "core/errors/state_error.hpp"
#include "app/providers/app_providers.hpp"
#include "features/models/domain/short_model_name.hpp"
#include "features/models/presentation/providers/service_key_holders.hpp"

namespace {

// Called inside run(), so an unknown name throws there before any coroutine is started.
ProviderType serviceNamed(const QString& name) {
    const std::optional<ProviderType> service = providerTypeNamed(name);
    if (!service) {
        throw StateError("Unknown model service: " + name.toStdString());
    }
    return *service;
}

QCoro::Task<> done() { co_return; }

// Takes over a task nobody waits for: whatever it throws is logged here, since no awaiter would
// receive it.
QCoro::Task<> reportFailure(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️  Model selection failed: ") + asyncErrorText(std::current_exception());
    }
}

// The select operation of a service, with its default model when none is given.
QCoro::Task<> selectionTask(ModelSelection& notifier, ProviderType service,
                            const std::optional<QString>& model) {
    switch (service) {
        case ProviderType::claude: return model ? notifier.selectClaude(*model) : notifier.selectClaude();
        case ProviderType::gemini: return model ? notifier.selectGemini(*model) : notifier.selectGemini();
        case ProviderType::gpt: return model ? notifier.selectGPT(*model) : notifier.selectGPT();
        case ProviderType::ollama: break;
    }
    // Nothing is awaited for Ollama, so an already finished task gives the caller the same return
    // type as the hosted branches.
    model ? notifier.selectOllama(*model) : notifier.selectOllama();
    return done();
}

}  // namespace

ModelSelectionValue ModelSelectionFace::state() const {
    if (holder_.get() == nullptr) {
        return {};
    }
    const ProviderSelectionState& selection = holder_.get()->state();
    return {providerName(selection.providerType), selection.model, shortModelName(selection.model)};
}

void ModelSelectionFace::chooseService(const QString& service, QObject* asker) {
    run([&] { runTask(choose(serviceNamed(service), asker)); });
}

void ModelSelectionFace::storeKeyAndChoose(const QString& service, const QString& apiKey) {
    run([&] { runTask(storeKeyAndChoose(serviceNamed(service), apiKey.trimmed())); });
}

void ModelSelectionFace::chooseModel(const QString& model) {
    if (holder_.get() == nullptr) {
        return;
    }
    // Read before the selection starts, so that the selection and the log entry name the same
    // service.
    const ProviderType service = holder_.get()->state().providerType;
    // Dropping the returned task does not cancel it: a QCoro coroutine starts at once and runs on
    // by itself. The line after it therefore does not wait for the outcome.
    reportFailure(select(service, model));
    ProviderContainer::root().read(analyticsServiceHolder)->logProviderSwitch(providerName(service));
}

// The asker is held by QPointer because its picker may be closed during the status check; the
// signal then carries null.
QCoro::Task<> ModelSelectionFace::choose(ProviderType service, QPointer<QObject> asker) {
    QPointer<ModelSelectionFace> self(this);
    if (service == ProviderType::ollama) {
        // The local shared pointer keeps the service alive until its answer has arrived.
        const std::shared_ptr<OllamaSetupService> setup = ProviderContainer::root().read(ollamaSetupServiceHolder);
        const OllamaStatus status = co_await setup->getStatus();
        // The face may have gone during the check, and everything below works through it.
        if (!self) {
            co_return;
        }
        if (!status.isReady()) {
            // The wizard shows the status as it is now, not as first read.
            ProviderContainer::root().invalidate(ollamaStatusHolder);
            emit self->ollamaSetupNeeded(asker);
            co_return;
        }
        co_await self->select(service, std::nullopt);
        co_return;
    }
    // Only a PlainException becomes a request for a key; any other exception leaves the coroutine
    // and reaches the task started by chooseService. The text is copied because the exception ends
    // with its handler.
    std::optional<QString> refusal;
    try {
        co_await select(service, std::nullopt);
    } catch (const PlainException& failure) {
        refusal = failure.message();
    }
    if (refusal && self) {
        emit self->apiKeyNeeded(asker, providerName(service), *refusal);
    }
}

QCoro::Task<> ModelSelectionFace::storeKeyAndChoose(ProviderType service, QString apiKey) {
    QPointer<ModelSelectionFace> self(this);
    // A key of blanks is already empty after trimming, so it ends here with nothing stored and the
    // selection unchanged.
    if (service == ProviderType::ollama || apiKey.isEmpty()) {
        co_return;
    }
    // The key has to be stored before the selection is tried. If storing throws, select() is not
    // reached.
    co_await keyActionsOf(service)->setApiKey(std::move(apiKey));
    if (self) {
        co_await self->select(service, std::nullopt);
    }
}

QCoro::Task<> ModelSelectionFace::select(ProviderType service, std::optional<QString> model) {
    // The shared pointer keeps the notifier alive across the await. No member of the face is used
    // here, so a selection under way can finish without it.
    const std::shared_ptr<ModelSelection> notifier =
        ProviderContainer::root().read(modelSelectionHolder);
    QCoro::Task<> selection = selectionTask(*notifier, service, model);
    co_await std::move(selection);
}
