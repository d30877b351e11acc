#pragma once
// The context builder's document state, the one-shot service's choice of
// service and model, and the document panel's summaries.

#include <QCoroTask>
#include <optional>

#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"
#include "features/context_building/data/simple_ai_service.hpp"
#include "features/context_building/domain/context_document.hpp"
#include "features/context_building/domain/document_summaries.hpp"

struct ContextManagerState {
    ContextDocument contextDocument;
    bool isProcessing = false;
    std::optional<QString> currentOperation;  // shown while processing
    std::optional<QString> errorMessage;

    // A field not given, or given as absent, keeps its value.
    ContextManagerState copyWith(std::optional<ContextDocument> document = {}, std::optional<bool> processing = {},
                                 std::optional<QString> operation = {}, std::optional<QString> error = {}) const;
    bool isEmpty() const { return contextDocument.isEmpty(); }
    bool operator==(const ContextManagerState&) const = default;
};

class ContextManagerNotifier : public StateNotifier<ContextManagerState> {
public:
    ContextManagerNotifier() : StateNotifier<ContextManagerState>(ContextManagerState{}) {}

    void clear();
    void updateDocument(const ContextDocument& document);
    void setProcessing(bool processing, std::optional<QString> operation = {});
    void setError(const QString& message);
    // The builder page replaces the state with a copy of its own.
    void replace(ContextManagerState next) { setState(std::move(next)); }
};

using AIProviderNotifier = StateNotifier<ProviderType>;
using AIModelNotifier = StateNotifier<std::optional<QString>>;
using SimpleAIServiceNotifier = AsyncValueNotifier<std::shared_ptr<SimpleAIService>>;

extern const Provider<ContextManagerNotifier> contextManagerProvider;
extern const Provider<AIProviderNotifier> aiProviderSelectionProvider;
// The default model of the selected service; made anew when it changes.
extern const Provider<AIModelNotifier> aiModelSelectionProvider;
// The one-shot service for the selected service and model, with its stored
// key; fails with "No API key configured for ..." without one.
extern const Provider<SimpleAIServiceNotifier> simpleAIServiceAsyncProvider;

// The model a service's one-shot requests use unless one is chosen.
QString defaultAIModel(ProviderType provider);

// The document panel's summaries of the builder's current document, shown as
// processing while they run. A failure becomes the state's error and is
// raised to the caller. The service is made for each call, so that a key
// stored since the last try is used.
QCoro::Task<DocumentSummaries> executeGenerateSummaries(ProviderContainer& container);
