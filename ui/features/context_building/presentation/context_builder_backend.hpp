#pragma once
// What the context builder page and its document panel drive: the builder's
// messages and document state (kept for the whole run, so they survive
// leaving the page), a turn's streamed answer through the chat's model of
// the moment, the saving and deleting of the built source, and the document
// summaries. Tests put a fake in its place; stateChanged announces every
// change of the messages or of the document state.

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

#include "core/state/provider_container.hpp"
#include "core/state/state_notifier.hpp"
#include "features/chat/domain/message.hpp"
#include "features/context_building/domain/context_document.hpp"
#include "features/context_building/domain/context_source.hpp"
#include "features/context_building/domain/document_summaries.hpp"
#include "features/models/data/response_stream.hpp"

struct ContextBuilderDocumentState {
    ContextDocument contextDocument;
    bool isProcessing = false;
    std::optional<QString> currentOperation;
    std::optional<QString> errorMessage;
};

// One turn's answer: answerUpdated with the whole answer so far, then one
// finished() (with how the answer ended) or failed(). Nothing is asked before start(); cancel() stops
// the model's answer and reports nothing more.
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

class ContextBuilderBackend : public StateNotifierBase {
    Q_OBJECT
public:
    virtual QList<Message> messages() const = 0;
    virtual void clearMessages() = 0;
    virtual void addMessage(const Message& message) = 0;
    // Replaces the content of the message with that id.
    virtual void updateMessage(const QString& id, const QString& content) = 0;

    virtual ContextBuilderDocumentState documentState() const = 0;
    // Empty document, not processing, no operation, no error.
    virtual void clearDocument() = 0;
    virtual void updateDocument(const ContextDocument& document) = 0;
    // An operation not given keeps the one shown.
    virtual void setProcessing(bool processing, std::optional<QString> operation = std::nullopt) = 0;

    // The chat's model merges input into document; history oldest first.
    virtual std::unique_ptr<BuilderAnswerStream> streamTurn(const QList<Message>& history, const QString& input,
                                                            const ContextDocument& document) = 0;
    // Saves content as a snippet source named name, under id or a new id,
    // and gives the id it was saved under.
    virtual QCoro::Task<QString> saveSource(QString content, std::optional<QString> id, QString name) = 0;
    virtual QCoro::Task<> deleteSource(QString id) = 0;
    // The source with that id and its content, or nothing.
    virtual QCoro::Task<std::optional<ContextSource>> loadSource(QString id) = 0;
    // Reloads the context panel's list of the user's sources.
    virtual QCoro::Task<> reloadUserSources() = 0;
    // The three summaries of the current document; the document state shows
    // the work as processing and takes a failure as its error.
    virtual QCoro::Task<DocumentSummaries> generateSummaries() = 0;
};

extern const Provider<ContextBuilderBackend> contextBuilderBackendProvider;
