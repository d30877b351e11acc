#pragma once
// One turn of the context builder: the model merges the user's input into
// the document and streams back its whole answer; each value of the stream
// holds the answer so far.

#include <QObject>
#include <memory>

#include "features/context_builder/context_document.hpp"
#include "features/models/data/model_provider.hpp"

// The answer so far as documents: documentUpdated per non-empty chunk, then
// exactly one finished() (with how the answer ended: a cut one is not the
// whole document) or failed(). Nothing is asked before listen(); cancel()
// stops the model's answer and reports nothing more.
class ContextDocumentStream : public QObject {
    Q_OBJECT
public:
    ContextDocumentStream(std::unique_ptr<ResponseStream> answer, bool inputIsBlank);
    ~ContextDocumentStream() override;

    void listen();
    void cancel();

signals:
    void documentUpdated(const ContextDocument& document);
    void finished(AnswerEnd end);
    void failed(const std::exception_ptr& error);

private:
    std::unique_ptr<ResponseStream> answer_;
    bool inputIsBlank_;
    QString text_;
};

class ContextDocumentUpdater {
public:
    explicit ContextDocumentUpdater(std::shared_ptr<ModelProvider> provider)
        : provider_(std::move(provider)) {}

    // Fails with "Conversation text cannot be empty" for a blank input.
    // Messages without text in the history (the reply placeholder of the
    // turn) are left out: a hosted service refuses empty content.
    std::unique_ptr<ContextDocumentStream> executeStream(const QList<Message>& history, const QString& input,
                                                         const ContextDocument& document);

private:
    std::shared_ptr<ModelProvider> provider_;
};
