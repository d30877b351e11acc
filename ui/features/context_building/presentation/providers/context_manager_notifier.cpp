#include "features/context_building/presentation/providers/context_manager_notifier.hpp"

#include "core/errors/state_error.hpp"
#include "core/services/api_key_providers.hpp"
#include "features/context_building/domain/generate_document_summaries_use_case.hpp"

namespace {

std::optional<ApiKeyItem> keyItemOf(AIProvider provider) {
    switch (provider) {
        case AIProvider::openai: return ApiKeyItem::gpt;
        case AIProvider::anthropic: return ApiKeyItem::claude;
        case AIProvider::google: return ApiKeyItem::gemini;
        case AIProvider::ollama: return std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<std::shared_ptr<SimpleAIService>> makeService(std::shared_ptr<SecureStorageService> keys,
                                                          AIProvider provider, std::optional<QString> model) {
    const std::optional<ApiKeyItem> item = keyItemOf(provider);
    std::optional<QString> key = QString();  // the local server needs none
    if (item) {
        key = co_await keys->getApiKey(*item);
    }
    if (!key || key->isEmpty()) {
        throw StateError(("No API key configured for " + name(provider)).toStdString());
    }
    co_return std::make_shared<SimpleAIService>(*key, provider, std::move(model));
}

QCoro::Task<std::shared_ptr<SimpleAIService>> serviceFor(ProviderContainer& container) {
    return makeService(container.read(secureStorageServiceProvider), container.read(aiProviderSelectionProvider)->state(),
                       container.read(aiModelSelectionProvider)->state());
}

}  // namespace

ContextManagerState ContextManagerState::copyWith(std::optional<ContextDocument> document,
                                                  std::optional<bool> processing, std::optional<QString> operation,
                                                  std::optional<QString> error) const {
    return {document.value_or(contextDocument), processing.value_or(isProcessing),
            operation ? operation : currentOperation, error ? error : errorMessage};
}

void ContextManagerNotifier::clear() { setState(ContextManagerState{}); }

void ContextManagerNotifier::updateDocument(const ContextDocument& document) {
    setState(state().copyWith(document));
}

void ContextManagerNotifier::setProcessing(bool processing, std::optional<QString> operation) {
    setState(state().copyWith({}, processing, std::move(operation)));
}

void ContextManagerNotifier::setError(const QString& message) { setState(state().copyWith({}, false, {}, message)); }

QString defaultAIModel(AIProvider provider) {
    switch (provider) {
        case AIProvider::openai: return QStringLiteral("gpt-4");
        case AIProvider::anthropic: return QStringLiteral("claude-3-5-sonnet-20241022");
        case AIProvider::google: return QStringLiteral("gemini-pro");
        case AIProvider::ollama: return QStringLiteral("llama3.2");
    }
    return {};
}

const Provider<ContextManagerNotifier> contextManagerProvider{
    "contextManagerProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<ContextManagerNotifier>(); }};

const Provider<AIProviderNotifier> aiProviderSelectionProvider{
    "aiProviderSelectionProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<AIProviderNotifier>(AIProvider::openai); }};

const Provider<AIModelNotifier> aiModelSelectionProvider{
    "aiModelSelectionProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<AIModelNotifier>(defaultAIModel(ref.watchState(aiProviderSelectionProvider)->state()));
    }};

const Provider<SimpleAIServiceNotifier> simpleAIServiceAsyncProvider{
    "simpleAIServiceAsyncProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<SimpleAIServiceNotifier>(makeService(ref.watch(secureStorageServiceProvider),
                                                                     ref.watchState(aiProviderSelectionProvider)->state(),
                                                                     ref.watchState(aiModelSelectionProvider)->state()));
    }};

QCoro::Task<DocumentSummaries> executeGenerateSummaries(ProviderContainer& container) {
    const std::shared_ptr<ContextManagerNotifier> manager = container.read(contextManagerProvider);
    const ContextDocument document = manager->state().contextDocument;
    manager->setProcessing(true, QStringLiteral("Generating summaries..."));
    try {
        const std::shared_ptr<SimpleAIService> service = co_await serviceFor(container);
        const DocumentSummaries summaries = co_await GenerateDocumentSummariesUseCase(service).execute(document);
        manager->setProcessing(false);
        co_return summaries;
    } catch (...) {
        manager->setError(QStringLiteral("Failed to generate summaries: ") + asyncErrorText(std::current_exception()));
        throw;
    }
}
