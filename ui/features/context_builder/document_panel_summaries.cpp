/*
 * Looks up the stored key, then has a DocumentSummaryWriter summarize the document through a
 * service made for this one call.
 */
#include "features/context_builder/document_panel_summaries.hpp"

#include "core/errors/state_error.hpp"
#include "features/context_builder/document_summary_writer.hpp"

QCoro::Task<DocumentSummaries> summarizeForDocumentPanel(std::shared_ptr<SecureStorageService> keys,
                                                         ContextDocument document) {
    const ModelService service = ModelService::gpt;
    const std::optional<QString> key = co_await keys->getApiKey(service);
    // A key stored as an empty string counts as missing, so this fails before a service is made.
    if (!key || key->isEmpty()) {
        throw StateError(("No API key configured for " + vendorName(service)).toStdString());
    }
    auto oneShot = std::make_shared<SimpleAIService>(*key, service, QStringLiteral("gpt-4"));
    co_return co_await DocumentSummaryWriter(oneShot).execute(std::move(document));
}
