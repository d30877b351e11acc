/*
 * Turns one user input into a merge prompt, asks the model with the spoken history and republishes
 * its chunks as ever longer documents. executeStream builds the stream, listen() starts it, and
 * each update carries the whole text so far, so a receiver replaces its document instead of
 * appending.
 */
#include "features/context_builder/context_document_updater.hpp"

#include "core/errors/argument_error.hpp"
#include "features/context_builder/merge_prompt.hpp"

ContextDocumentStream::ContextDocumentStream(std::unique_ptr<ResponseStream> answer, bool inputIsBlank)
    : answer_(std::move(answer)), inputIsBlank_(inputIsBlank) {
    if (!answer_) {
        return;
    }
    connect(answer_.get(), &ResponseStream::chunkReceived, this, [this](const QString& chunk) {
        if (!chunk.isEmpty()) {
            text_ += chunk;
            emit documentUpdated(ContextDocument{text_});
        }
    });
    connect(answer_.get(), &ResponseStream::finished, this, [this] { emit finished(answer_->answerEnd()); });
    connect(answer_.get(), &ResponseStream::failed, this, &ContextDocumentStream::failed);
}

ContextDocumentStream::~ContextDocumentStream() { cancel(); }

void ContextDocumentStream::listen() {
    // A blank input has no answer to ask, so its failure waits until here, when the receiver has
    // had time to connect. Clearing the flag keeps a second call from failing again.
    if (inputIsBlank_) {
        inputIsBlank_ = false;
        emit failed(std::make_exception_ptr(ArgumentError("Conversation text cannot be empty")));
        return;
    }
    if (answer_) {
        answer_->listen();
    }
}

void ContextDocumentStream::cancel() {
    if (answer_) {
        // Disconnecting comes first, so that nothing the answer emits while being cancelled is
        // passed on.
        answer_->disconnect(this);
        answer_->cancel();
    }
}

std::unique_ptr<ContextDocumentStream> ContextDocumentUpdater::executeStream(
    const QList<Message>& history, const QString& input, const ContextDocument& document) {
    if (input.trimmed().isEmpty()) {
        return std::make_unique<ContextDocumentStream>(nullptr, true);
    }
    QList<Message> spoken;
    for (const Message& message : history) {
        if (!message.content.trimmed().isEmpty()) {
            spoken.append(message);
        }
    }
    return std::make_unique<ContextDocumentStream>(
        provider_->generateResponse(spoken, buildMergePrompt(input, document.content)), false);
}
