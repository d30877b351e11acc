/*
 * Runs the builder page: it opens a new or stored document, sends the user's input as a streamed
 * turn and settles the document when the turn ends. send() adds the user message and an empty
 * placeholder, then starts a BuilderTurn that fills the placeholder and reports back through
 * endTurn() or failTurn(). A complete answer is applied and saved; a cut or failed one puts back
 * the document from before the turn. All turns share the one streaming flag, and coroutines that
 * may outlive the page hold the backend by shared pointer and the page by QPointer.
 */
#include "features/context_building/presentation/context_builder_face.hpp"

#include <QDateTime>
#include <QDebug>
#include <QUuid>
#include <stdexcept>

#include "core/errors/failure_text.hpp"
#include "features/chat/presentation/chat_list_rows.hpp"
#include "features/context_building/domain/builder_answer.hpp"
#include "features/context_building/presentation/builder_turn.hpp"

namespace {

const QString welcomeText = QStringLiteral(
    "👋 **Welcome to Context Builder!**\n\nI'll help you create a well-structured context document. Just tell me "
    "about your project, requirements, or any information you want to capture.\n\nI'll:\n- Extract key details "
    "and organize them\n- Ask clarifying questions\n- Build the document incrementally\n\nWhat would you like to "
    "document?");

QString editingText(const QString& displayName) {
    return QStringLiteral("📝 **Editing: ") + displayName +
           QStringLiteral(
               "**\n\nI've loaded your existing context document. You can:\n- Add new information\n- Ask me to "
               "modify sections\n- Request clarifications or expansions\n\nWhat would you like to change?");
}

// Used twice for a cut turn: under the reply in the message list and in the turnFailed signal.
const QString cutTurnText =
    QStringLiteral("The answer was cut off at the length limit, so the document was kept as it was.");

// Each message gets a fresh id; the placeholder's id is how later updates find it.
Message builderMessage(MessageRole role, const QString& content) {
    return Message{QUuid::createUuid().toString(QUuid::WithoutBraces), content, role, QDateTime::currentDateTime(),
                   QStringLiteral("context-builder")};
}

}  // namespace

ContextBuilderFace::ContextBuilderFace(QObject* parent)
    : StateFace(parent),
      backend_(*this, contextBuilderBackendProvider),
      messages_(chatListRoleNames()) {
    connect(this, &StateFace::stateChanged, this, &ContextBuilderFace::showMessages);
    // The backend may already hold messages from an earlier visit, and no change signal would
    // announce those.
    showMessages();
}

ContextBuilderFace::~ContextBuilderFace() { leave(); }

void ContextBuilderFace::leave() {
    left_ = true;
    streaming_ = false;
    const QList<BuilderTurn*> turns = findChildren<BuilderTurn*>(Qt::FindDirectChildrenOnly);
    // Deleting a turn deletes its stream, whose destructor cancels the model's answer. No
    // endTurn() follows, so the processing mark has to be cleared by hand below.
    qDeleteAll(turns);
    // The document outlives the page: a turn stopped here must not leave it
    // marked as being updated for the next opening.
    if (ContextBuilderBackend* builder = backend_.get(); builder && !turns.isEmpty()) {
        builder->setProcessing(false);
    }
}

void ContextBuilderFace::setSourceId(const QString& id) {
    if (id == openedSourceId_) {
        return;
    }
    openedSourceId_ = id;
    // The two ids part ways later: the opened id decides the page title, while the current id is
    // where the document is saved. A new document that autoSave() stores gets a current id, yet
    // the title stays "Build Context".
    currentSourceId_ = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    emit openedChanged();
    emit currentSourceIdChanged();
}

QString ContextBuilderFace::title() const {
    return openedSourceId_.isEmpty() ? QStringLiteral("Build Context") : QStringLiteral("Edit Context");
}

QString ContextBuilderFace::documentTitle() const {
    const ContextBuilderBackend* builder = backend_.get();
    const QString text = builder ? builder->documentState().contextDocument.content : QString();
    // Text of white space alone counts as no document and has no title.
    return text.trimmed().isEmpty() ? QString() : builtDocumentTitle(text);
}

std::shared_ptr<ContextBuilderBackend> ContextBuilderFace::sharedBackend() const {
    return ProviderContainer::root().read(contextBuilderBackendProvider);
}

ContextBuilderBackend& ContextBuilderFace::backend() const {
    ContextBuilderBackend* backend = backend_.get();
    if (!backend) {
        // Callers run inside run() or a try block, which turn this into a shown error.
        throw std::runtime_error(errorText().toStdString());
    }
    return *backend;
}

void ContextBuilderFace::showMessages() {
    ContextBuilderBackend* backend = backend_.get();
    // The reply grows inside its stored message, so the list is never
    // waiting for or streaming an answer of its own.
    messages_.setRows(backend ? chatListRows(backend->messages(), ChatProgress{}) : std::vector<KeyedRow>{});
}

void ContextBuilderFace::setStreaming(bool streaming) {
    if (streaming_ != streaming) {
        streaming_ = streaming;
        emit streamingChanged();
    }
}

void ContextBuilderFace::start() {
    if (!currentSourceId_) {
        run([this] { startNewSession(); });
    } else {
        runTask(loadExistingContext());
    }
}

void ContextBuilderFace::startNewSession() {
    ContextBuilderBackend& builder = backend();
    builder.clearDocument();
    builder.clearMessages();
    // Added after the clearing, which would otherwise remove the greeting too.
    builder.addMessage(builderMessage(MessageRole::assistant, welcomeText));
}

QCoro::Task<> ContextBuilderFace::loadExistingContext() {
    // The page can close while the source loads, so after the await nothing of this object is
    // touched before self is checked.
    QPointer<ContextBuilderFace> self(this);
    try {
        const std::shared_ptr<ContextBuilderBackend> builder = sharedBackend();
        // start() comes here only when a current id is set, so the optional can be dereferenced.
        const std::optional<ContextSource> source = co_await builder->loadSource(*currentSourceId_);
        if (!self || !self->shown() || !source || !source->content) {
            co_return;
        }
        // Reached only for a source that has content; without it the document and messages stay as
        // they were.
        builder->updateDocument(ContextDocument{*source->content});
        builder->addMessage(builderMessage(MessageRole::assistant, editingText(source->displayName())));
    } catch (...) {
        qWarning().noquote() << QStringLiteral("❌ Error loading existing context: ") +
                                    asyncErrorText(std::current_exception());
    }
}

// False means the input was not taken: it was blank or the page is not shown. A turn that fails to
// start still gives true, since the user's message may be in the list and the error is reported
// separately.
bool ContextBuilderFace::send(const QString& text) {
    const QString input = text.trimmed();
    if (input.isEmpty() || !shown()) {
        return false;
    }
    std::optional<QString> placeholderId;
    try {
        ContextBuilderBackend& builder = backend();
        builder.addMessage(builderMessage(MessageRole::user, input));
        emit userMessageAdded();
        const Message placeholder = builderMessage(MessageRole::assistant, QString());
        builder.addMessage(placeholder);
        // Set only once the placeholder is in the list. From here an error is written into that
        // message; before it there is no message to write to, so fail() reports it.
        placeholderId = placeholder.id;
        builder.setProcessing(true, QStringLiteral("Updating document..."));
        // Taken after both additions, so builderTurnHistory() is handed the new user message and
        // the empty placeholder as well.
        const QList<Message> history = builderTurnHistory(builder.messages());
        // This snapshot serves twice: the model merges the input into it, and the turn keeps it to
        // restore after a cut or failed answer.
        const ContextDocument document = builder.documentState().contextDocument;
        auto* turn = new BuilderTurn(*this, placeholder.id, document, builder.streamTurn(history, input, document));
        // Set before the start, because consume() takes a cleared flag as the sign to stop: an
        // answer arriving during start() would otherwise end its own turn.
        setStreaming(true);
        turn->start();
    } catch (...) {
        const QString message = asyncErrorText(std::current_exception());
        if (placeholderId) {
            // No turn is passed, so the document is left as it is and only the placeholder shows
            // the error.
            failTurn(nullptr, *placeholderId, message);
        } else {
            fail(std::current_exception());
        }
    }
    return true;
}

void ContextBuilderFace::endTurn(BuilderTurn* turn, AnswerEnd end) {
    // This is called from a signal of the stream that the turn owns, so deleting at once would
    // destroy the sender in mid-signal. The turn lives until control returns to the event loop, so
    // its last answer can still be read below.
    turn->deleteLater();
    setStreaming(false);
    if (end != AnswerEnd::complete) {
        keepDocumentOfCutTurn(turn);
        return;
    }
    run([this, turn] {
        ContextBuilderBackend& builder = backend();
        const BuilderAnswer parts = splitBuilderAnswer(turn->lastAnswer());
        // Unlike during streaming, an empty document part is applied here; autoSave() then finds
        // no text and stores nothing.
        if (parts.document) {
            builder.updateDocument(ContextDocument{*parts.document});
        }
        builder.setProcessing(false);
        // The task is dropped: a QCoro coroutine starts at once and runs on without an awaiter,
        // and autoSave() logs its own errors.
        autoSave();
    });
}

// The model restates the whole document each turn: a cut restatement lacks
// everything past the cut, so it must not replace the document.
void ContextBuilderFace::keepDocumentOfCutTurn(BuilderTurn* turn) {
    run([this, turn] {
        ContextBuilderBackend& builder = backend();
        // Updates during the stream have already overwritten the document with partial text, so
        // the earlier one is put back. Nothing is saved on this path.
        builder.updateDocument(turn->documentBefore());
        builder.setProcessing(false);
        const QString reply = splitBuilderAnswer(turn->lastAnswer()).reply;
        // The reply that did arrive is kept, with the notice below it: "Done" becomes "Done", a
        // blank line and the warning in italics.
        builder.updateMessage(turn->placeholderId(), reply + QStringLiteral("\n\n⚠️ *") + cutTurnText + QLatin1Char('*'));
    });
    emit replyUpdated();
    emit turnFailed(cutTurnText);
}

void ContextBuilderFace::failTurn(BuilderTurn* turn, const QString& placeholderId, const QString& message) {
    if (turn) {
        turn->deleteLater();
    }
    setStreaming(false);
    run([&] {
        ContextBuilderBackend& builder = backend();
        // What streamed before the failure is a partial restatement.
        if (turn) {
            // send() passes no turn when starting failed, and then there is no earlier document to
            // restore.
            builder.updateDocument(turn->documentBefore());
        }
        builder.setProcessing(false);
        builder.updateMessage(placeholderId, QStringLiteral("❌ Error: ") + message);
    });
    emit turnFailed(message);
}

QCoro::Task<> ContextBuilderFace::autoSave() {
    QPointer<ContextBuilderFace> self(this);
    const std::shared_ptr<ContextBuilderBackend> builder = sharedBackend();
    // Text, title and id are copied before the first await, so a change made while saving does not
    // alter what this save writes.
    const QString text = builder->documentState().contextDocument.content;
    if (text.trimmed().isEmpty()) {
        co_return;
    }
    const QString title = builtDocumentTitle(text);
    const std::optional<QString> savedAs = currentSourceId_;
    try {
        const QString id = co_await builder->saveSource(text, savedAs, title);
        // Only the first save of a new document records an id and announces it. With no id the
        // first save might return "a"; the next turn then passes "a" and replaces that source
        // instead of adding a second one.
        if (!savedAs && self && self->shown()) {
            self->currentSourceId_ = id;
            emit self->currentSourceIdChanged();
            emit self->sourceSaved(title);
        }
        // Runs even when the page has closed, since the panel's list must show the saved source
        // all the same.
        co_await builder->reloadUserSources();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("❌ Failed to save: ") + asyncErrorText(std::current_exception());
    }
}

void ContextBuilderFace::removeDocument() { removeAndClose(); }

// A failed delete clears nothing and leaves the page open.
QCoro::Task<> ContextBuilderFace::removeAndClose() {
    QPointer<ContextBuilderFace> self(this);
    try {
        const std::shared_ptr<ContextBuilderBackend> builder = sharedBackend();
        // A document that was never saved has nothing to delete, so it is only cleared.
        if (currentSourceId_) {
            co_await builder->deleteSource(*currentSourceId_);
            co_await builder->reloadUserSources();
        }
        // Uses the local shared pointer, so the document and messages are cleared even if the page
        // went away during the delete.
        builder->clearDocument();
        builder->clearMessages();
    } catch (...) {
        if (self) {
            emit self->deleteFailed(asyncErrorText(std::current_exception()));
        }
        co_return;
    }
    if (self && self->shown()) {
        emit self->closeRequested();
    }
}
