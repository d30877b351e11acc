#pragma once
// One turn of the context builder as the builder consumes it, and the turn
// streamed through the chat's model client.

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

#include "features/context_builder/context_document.hpp"
#include "features/models/data/model_provider.hpp"

// One turn's answer: answerUpdated with the whole answer so far, then one
// finished() (with how the answer ended) or failed(). Nothing is asked
// before start(); cancel() stops the model's answer and reports nothing more.
class BuilderAnswerStream : public QObject {
    Q_OBJECT
public:
    BuilderAnswerStream(std::function<void()> start, std::function<void()> cancel)
        : start_(std::move(start)), cancel_(std::move(cancel)) {}
    ~BuilderAnswerStream() override { cancel(); }

    void start();
    void cancel();

signals:
    void answerUpdated(const QString& answer);
    void finished(AnswerEnd end);
    void failed(const QString& message);

private:
    std::function<void()> start_;
    std::function<void()> cancel_;
};

// The model merges input into document; history oldest first. Fails at once
// (throws) for a blank input.
std::unique_ptr<BuilderAnswerStream> streamBuilderTurn(std::shared_ptr<ModelProvider> client,
                                                       const QList<Message>& history, const QString& input,
                                                       const ContextDocument& document);
