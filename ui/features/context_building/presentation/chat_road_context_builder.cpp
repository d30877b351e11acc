/*
 * Carries the builder page's requests to the application's own holders. The message and document
 * holders are read once and kept, and their state changes are passed on as this object's own; the
 * model, the saver, the repository and the source list are read from the container at each call. A
 * turn's document stream is wrapped in a BuilderAnswerStream, which turns documents and exceptions
 * into plain text.
 */
#include "features/context_building/presentation/chat_road_context_builder.hpp"

#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "core/errors/failure_text.hpp"
#include "app/providers/chat_holders.hpp"
#include "features/context_building/domain/update_context_document_with_provider_use_case.hpp"
#include "features/context_building/presentation/providers/context_manager_notifier.hpp"
#include "features/context_building/presentation/built_source_saver.hpp"
#include "app/providers/model_holders.hpp"

ChatRoadContextBuilder::ChatRoadContextBuilder(ProviderContainer& container)
    : container_(container),
      messages_(container.read(contextBuilderMessagesProvider)),
      document_(container.read(contextManagerProvider)) {
    // Signal to signal: a listener needs only this object to hear of changes in either holder.
    connect(messages_.get(), &StateNotifierBase::stateChanged, this, &StateNotifierBase::stateChanged);
    connect(document_.get(), &StateNotifierBase::stateChanged, this, &StateNotifierBase::stateChanged);
}

QList<Message> ChatRoadContextBuilder::messages() const { return messages_->state(); }

void ChatRoadContextBuilder::clearMessages() { messages_->clear(); }

void ChatRoadContextBuilder::addMessage(const Message& message) { messages_->addMessage(message); }

void ChatRoadContextBuilder::updateMessage(const QString& id, const QString& content) {
    messages_->updateMessage(id, content);
}

ContextBuilderDocumentState ChatRoadContextBuilder::documentState() const {
    const ContextManagerState& state = document_->state();
    return {state.contextDocument, state.isProcessing, state.currentOperation, state.errorMessage};
}

void ChatRoadContextBuilder::clearDocument() { document_->clear(); }

void ChatRoadContextBuilder::updateDocument(const ContextDocument& document) { document_->updateDocument(document); }

void ChatRoadContextBuilder::setProcessing(bool processing, std::optional<QString> operation) {
    document_->setProcessing(processing, std::move(operation));
}

std::unique_ptr<BuilderAnswerStream> ChatRoadContextBuilder::streamTurn(const QList<Message>& history,
                                                                        const QString& input,
                                                                        const ContextDocument& document) {
    // Read anew for each turn, so a model changed between two turns applies from the next one. The
    // use case itself is a local and ends with this call, while the stream it made lives on.
    UpdateContextDocumentWithProviderUseCase useCase(container_.read(modelClientHolder));
    ContextDocumentStream* documents = useCase.executeStream(history, input, document).release();
    // Both callbacks hold a bare pointer to the document stream, and the model is asked nothing
    // until the first of them runs.
    auto answer = std::make_unique<BuilderAnswerStream>([documents] { documents->listen(); },
                                                        [documents] { documents->cancel(); });
    // The answer now owns the released stream. Its destructor calls cancel() before QObject
    // deletes the children, so the pointer in the cancel callback is still valid at that moment.
    documents->setParent(answer.get());
    BuilderAnswerStream* target = answer.get();
    // The answer is the context object of these connections, so they end with it and the lambdas
    // never use a dead target.
    connect(documents, &ContextDocumentStream::documentUpdated, target,
            [target](const ContextDocument& sofar) { emit target->answerUpdated(sofar.content); });
    connect(documents, &ContextDocumentStream::finished, target, &BuilderAnswerStream::finished);
    // The page shows text only, so the exception is put into words here.
    connect(documents, &ContextDocumentStream::failed, target,
            [target](const std::exception_ptr& error) { emit target->failed(asyncErrorText(error)); });
    return answer;
}

QCoro::Task<QString> ChatRoadContextBuilder::saveSource(QString content, std::optional<QString> id, QString name) {
    co_return co_await container_.read(builtSourceSaverProvider)->save(content, id, name);
}

QCoro::Task<> ChatRoadContextBuilder::deleteSource(QString id) {
    co_await container_.read(builtSourceSaverProvider)->remove(id);
}

QCoro::Task<std::optional<ContextSource>> ChatRoadContextBuilder::loadSource(QString id) {
    // Held in the coroutine's frame, so the repository stays alive across both awaits.
    const std::shared_ptr<ContextSourceRepository> repository = container_.read(contextSourceRepositoryProvider);
    const std::optional<ContextSource> source = co_await repository->get(id, ContextSourceRepository::Decoding::strict);
    if (!source) {
        co_return std::nullopt;
    }
    // The stored record comes first and its content second; an id that is not stored has already
    // given nothing above.
    co_return co_await repository->loadContent(*source);
}

QCoro::Task<> ChatRoadContextBuilder::reloadUserSources() {
    co_await container_.read(contextSessionHolder)->sourceList()->loadSources(QStringLiteral("user"));
}

QCoro::Task<DocumentSummaries> ChatRoadContextBuilder::generateSummaries() {
    co_return co_await executeGenerateSummaries(container_);
}
