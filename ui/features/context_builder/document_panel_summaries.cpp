#include "features/context_builder/document_panel_summaries.hpp"

#include "core/errors/state_error.hpp"
#include "features/context_builder/generate_document_summaries_use_case.hpp"

QCoro::Task<DocumentSummaries> summarizeForDocumentPanel(std::shared_ptr<SecureStorageService> keys,
                                                         ContextDocument document) {
    const ProviderType service = ProviderType::gpt;
    const std::optional<QString> key = co_await keys->getApiKey(service);
    if (!key || key->isEmpty()) {
        throw StateError(("No API key configured for " + vendorName(service)).toStdString());
    }
    auto oneShot = std::make_shared<SimpleAIService>(*key, service, QStringLiteral("gpt-4"));
    co_return co_await GenerateDocumentSummariesUseCase(oneShot).execute(std::move(document));
}
