/*
 * Presents the document updater's stream as a builder turn: streamBuilderTurn() stores its listen
 * and cancel calls as two functions and forwards its signals, with errors turned into text.
 */
#include "features/context_builder/builder_answer_stream.hpp"

#include "core/errors/failure_text.hpp"
#include "features/context_builder/context_document_updater.hpp"

void BuilderAnswerStream::start() {
    if (start_) {
        // Emptied before the call, so the function runs once even if start() is called again from
        // inside it.
        std::exchange(start_, nullptr)();
    }
}

void BuilderAnswerStream::cancel() {
    // A stream cancelled before its start can no longer be started.
    start_ = nullptr;
    if (cancel_) {
        std::exchange(cancel_, nullptr)();
    }
}

std::unique_ptr<BuilderAnswerStream> streamBuilderTurn(std::shared_ptr<ModelProvider> client,
                                                       const QList<Message>& history, const QString& input,
                                                       const ContextDocument& document) {
    ContextDocumentUpdater updater(std::move(client));
    ContextDocumentStream* documents = updater.executeStream(history, input, document).release();
    auto answer = std::make_unique<BuilderAnswerStream>([documents] { documents->listen(); },
                                                        [documents] { documents->cancel(); });
    // The child is deleted by the QObject base destructor, after ~BuilderAnswerStream has called
    // cancel(), so the plain pointer in the two functions is still valid then.
    documents->setParent(answer.get());
    BuilderAnswerStream* target = answer.get();
    QObject::connect(documents, &ContextDocumentStream::documentUpdated, target,
                     [target](const ContextDocument& sofar) { emit target->answerUpdated(sofar.content); });
    QObject::connect(documents, &ContextDocumentStream::finished, target, &BuilderAnswerStream::finished);
    QObject::connect(documents, &ContextDocumentStream::failed, target,
                     [target](const std::exception_ptr& error) { emit target->failed(asyncErrorText(error)); });
    return answer;
}
