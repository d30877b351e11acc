/*
 * Feeds one streamed answer into the builder's message and document as it grows. Each update
 * carries the whole answer so far, so consume() splits it afresh and overwrites the placeholder
 * and the document instead of appending. The end or failure of the stream goes to the face, which
 * settles the document and deletes the turn.
 */
#include "features/context_building/presentation/builder_turn.hpp"

#include "features/context_building/domain/builder_answer.hpp"
#include "features/context_building/presentation/context_builder_face.hpp"

BuilderTurn::BuilderTurn(ContextBuilderFace& face, QString placeholderId, ContextDocument documentBefore,
                         std::unique_ptr<BuilderAnswerStream> stream)
    : QObject(&face),
      face_(face),
      placeholderId_(std::move(placeholderId)),
      documentBefore_(std::move(documentBefore)),
      stream_(std::move(stream)) {
    // Connected before start() can be called, so no signal of the stream is missed.
    connect(stream_.get(), &BuilderAnswerStream::answerUpdated, this, &BuilderTurn::consume);
    connect(stream_.get(), &BuilderAnswerStream::finished, this, [this](AnswerEnd end) { face_.endTurn(this, end); });
    connect(stream_.get(), &BuilderAnswerStream::failed, this,
            [this](const QString& message) { face_.failTurn(this, placeholderId_, message); });
}

void BuilderTurn::consume(const QString& answer) {
    // Another turn that ended has cleared the shared flag: this one stops.
    if (!face_.streaming()) {
        stream_->cancel();
        face_.endTurn(this, AnswerEnd::complete);
        return;
    }
    lastAnswer_ = answer;
    const BuilderAnswer parts = splitBuilderAnswer(answer);
    ContextBuilderBackend& backend = face_.backend();
    backend.updateMessage(placeholderId_, parts.reply);
    // A document part that is absent or still empty leaves the shown document alone, so it does
    // not go blank mid-stream.
    if (parts.document && !parts.document->isEmpty()) {
        backend.updateDocument(ContextDocument{*parts.document});
    }
    emit face_.replyUpdated();
}
