/*
 * Holds the state of the document being built and the provider and model choices, and generates
 * the document's summaries with an AI service made from those choices. The notifier's setters
 * replace the state through copyWith(), while clear() starts over from the defaults. The model
 * choice depends on the provider choice, and the shared service depends on both.
 * executeGenerateSummaries() makes its own service from the current choices and shows its progress
 * and failure in the notifier's state.
 */
#include "features/context_building/presentation/providers/context_manager_notifier.hpp"

#include "core/errors/state_error.hpp"
#include "app/providers/api_key_holders.hpp"
#include "features/context_building/domain/generate_document_summaries_use_case.hpp"

namespace {

// Parameters are taken by value, as the coroutine may still need them after its caller has moved
// on.
QCoro::Task<std::shared_ptr<SimpleAIService>> makeService(std::shared_ptr<SecureStorageService> keys,
                                                          ProviderType provider, std::optional<QString> model) {
    std::optional<QString> key = QString();  // the local server needs none
    if (provider != ProviderType::ollama) {
        key = co_await keys->getApiKey(provider);
    }
    if (!key || key->isEmpty()) {
        throw StateError(("No API key configured for " + vendorName(provider)).toStdString());
    }
    co_return std::make_shared<SimpleAIService>(*key, provider, std::move(model));
}

// Not a coroutine itself: provider and model are read at the call, so changing them during the key
// lookup does not affect this service.
QCoro::Task<std::shared_ptr<SimpleAIService>> serviceFor(ProviderContainer& container) {
    return makeService(container.read(secureStorageServiceHolder), container.read(aiProviderSelectionProvider)->state(),
                       container.read(aiModelSelectionProvider)->state());
}

}  // namespace

// An argument without a value means "keep the old one", so this cannot remove an operation or an
// error. After setProcessing(true, "Generating summaries...") a plain setProcessing(false) changes
// the flag but keeps that text.
ContextManagerState ContextManagerState::copyWith(std::optional<ContextDocument> document,
                                                  std::optional<bool> processing, std::optional<QString> operation,
                                                  std::optional<QString> error) const {
    return {document.value_or(contextDocument), processing.value_or(isProcessing),
            operation ? operation : currentOperation, error ? error : errorMessage};
}

// Replaces the whole state, which also drops what copyWith() would carry over.
void ContextManagerNotifier::clear() { setState(ContextManagerState{}); }

void ContextManagerNotifier::updateDocument(const ContextDocument& document) {
    setState(state().copyWith(document));
}

void ContextManagerNotifier::setProcessing(bool processing, std::optional<QString> operation) {
    setState(state().copyWith({}, processing, std::move(operation)));
}

// An error also ends processing, so callers need no setProcessing(false) after it. The document is
// kept.
void ContextManagerNotifier::setError(const QString& message) { setState(state().copyWith({}, false, {}, message)); }

// Every provider needs a case here, since aiModelSelectionProvider starts from this name; a value
// outside the enumerators gives an empty one.
QString defaultAIModel(ProviderType provider) {
    switch (provider) {
        case ProviderType::gpt: return QStringLiteral("gpt-4");
        case ProviderType::claude: return QStringLiteral("claude-3-5-sonnet-20241022");
        case ProviderType::gemini: return QStringLiteral("gemini-pro");
        case ProviderType::ollama: return QStringLiteral("llama3.2");
    }
    return {};
}

const Provider<ContextManagerNotifier> contextManagerProvider{
    "contextManagerProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<ContextManagerNotifier>(); }};

const Provider<AIProviderNotifier> aiProviderSelectionProvider{
    "aiProviderSelectionProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<AIProviderNotifier>(ProviderType::gpt); }};

// Watching the provider choice rebuilds this notifier when it changes, so a switch from gpt to
// gemini starts at gemini's default and a model picked before is dropped.
const Provider<AIModelNotifier> aiModelSelectionProvider{
    "aiModelSelectionProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<AIModelNotifier>(defaultAIModel(ref.watchState(aiProviderSelectionProvider)->state()));
    }};

// All three inputs are watched, so a change of the key storage, the provider or the model leads to
// a new service.
const Provider<SimpleAIServiceNotifier> simpleAIServiceAsyncProvider{
    "simpleAIServiceAsyncProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<SimpleAIServiceNotifier>(makeService(ref.watch(secureStorageServiceHolder),
                                                                     ref.watchState(aiProviderSelectionProvider)->state(),
                                                                     ref.watchState(aiModelSelectionProvider)->state()));
    }};

QCoro::Task<DocumentSummaries> executeGenerateSummaries(ProviderContainer& container) {
    // The shared pointer keeps the notifier alive across both waits below.
    const std::shared_ptr<ContextManagerNotifier> manager = container.read(contextManagerProvider);
    // A copy taken before the first wait: edits made while the model answers do not alter what is
    // summarised.
    const ContextDocument document = manager->state().contextDocument;
    manager->setProcessing(true, QStringLiteral("Generating summaries..."));
    try {
        // Inside the try block, so a failure to make the service is recorded in the state like a
        // failed generation.
        const std::shared_ptr<SimpleAIService> service = co_await serviceFor(container);
        const DocumentSummaries summaries = co_await GenerateDocumentSummariesUseCase(service).execute(document);
        manager->setProcessing(false);
        co_return summaries;
    } catch (...) {
        // setError() clears the processing flag on this path, as setProcessing(false) does on
        // success; without it the document would stay marked as busy.
        manager->setError(QStringLiteral("Failed to generate summaries: ") + asyncErrorText(std::current_exception()));
        // Rethrown so that the awaiting caller learns of the failure too, besides those who follow
        // the state.
        throw;
    }
}
