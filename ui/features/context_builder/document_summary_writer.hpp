#pragma once
// The document panel's summaries: three one-shot requests through the
// one-shot text service.

#include <memory>

#include "features/context_builder/simple_ai_service.hpp"
#include "features/context_builder/context_document.hpp"
#include "features/context_builder/summary_requests.hpp"

class DocumentSummaryWriter {
public:
    explicit DocumentSummaryWriter(std::shared_ptr<SimpleAIService> service) : service_(std::move(service)) {}

    static const SummaryPrompts& prompts();

    // Fails with "Document cannot be empty" for a blank document.
    QCoro::Task<DocumentSummaries> execute(ContextDocument document);

private:
    std::shared_ptr<SimpleAIService> service_;
};
