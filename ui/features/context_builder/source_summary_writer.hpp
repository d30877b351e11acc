#pragma once
// The summaries written when the builder saves a source: three answers of
// the chat's current model client, each trimmed.

#include <memory>

#include "features/context_builder/summary_requests.hpp"
#include "features/models/data/model_provider.hpp"

class SourceSummaryWriter {
public:
    explicit SourceSummaryWriter(std::shared_ptr<ModelProvider> provider) : provider_(std::move(provider)) {}

    static const SummaryPrompts& prompts();

    // Fails with "Content cannot be empty" for a blank content.
    QCoro::Task<DocumentSummaries> execute(QString content);

private:
    std::shared_ptr<ModelProvider> provider_;
};
