/*
 * Runs the context builder page, where a document grows by conversation. open() begins a numbered
 * visit, start() fills the page, and send() starts a turn whose signals lead through consume() to
 * endTurn() or failTurn(). A completed turn is saved by autoSave(). Each turn remembers the
 * document it began with, which is put back when the turn is cut off, fails or is superseded. The
 * document and running saves outlive a visit, so work that finishes late compares its visit number
 * or source before it touches the page.
 */
#include "features/context_builder/context_builder.hpp"

#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QUuid>

#include "core/errors/failure_text.hpp"
#include "core/store/store_error.hpp"
#include "features/context_builder/builder_answer.hpp"
#include "features/context_builder/document_figures.hpp"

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

const QString cutTurnText =
    QStringLiteral("The answer was cut off at the length limit, so the document was kept as it was.");

constexpr int tabCount = 4;

// The fresh id is what updateMessage() later uses to find the reply while it grows.
Message builderMessage(MessageRole role, const QString& content) {
    return Message{QUuid::createUuid().toString(QUuid::WithoutBraces), content, role, QDateTime::currentDateTime(),
                   QStringLiteral("context-builder")};
}

}  // namespace

ContextBuilder::ContextBuilder(ContextBuilderServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // The reply grows inside its stored message, so the list is never
    // waiting for or streaming an answer of its own.
    connect(this, &ContextBuilder::messagesChanged, this,
            [this] { messageRows_.set(chatListRows(messages_, ChatProgress{})); });
}

ContextBuilder::~ContextBuilder() = default;

QString ContextBuilder::title() const {
    return openedSourceId_.isEmpty() ? QStringLiteral("Build Context") : QStringLiteral("Edit Context");
}

// A blank document has no title here, where builtDocumentTitle() alone would answer "Context
// Document".
QString ContextBuilder::documentTitle() const {
    return document_.content.trimmed().isEmpty() ? QString() : builtDocumentTitle(document_.content);
}

// A turn and a summary run can overlap, and then both are named, joined by the dot.
QString ContextBuilder::operation() const {
    QStringList running;
    if (updating_) {
        running.append(QStringLiteral("Updating document..."));
    }
    if (summarizing_) {
        running.append(QStringLiteral("Generating summaries..."));
    }
    return running.join(QStringLiteral("  ·  "));
}

QString ContextBuilder::characterText() const {
    return QStringLiteral("%1 characters").arg(documentCharacterCount(document_.content));
}

QString ContextBuilder::wordText() const { return QStringLiteral("~%1 words").arg(documentWordCount(document_.content)); }

QStringList ContextBuilder::tabLabels() const {
    QStringList labels;
    for (int tab = 0; tab < tabCount; ++tab) {
        labels.append(documentTabLabel(tab, summaries_));
    }
    return labels;
}

QStringList ContextBuilder::summaries() const {
    if (!summaries_) {
        // Three empty strings rather than an empty list, so that positions 0, 1 and 2 always exist
        // for detailed, brief and headline.
        return {QString(), QString(), QString()};
    }
    return {summaries_->detailed, summaries_->brief, summaries_->headline};
}

void ContextBuilder::clearMessages() {
    messages_.clear();
    emit messagesChanged();
}

void ContextBuilder::addMessage(const Message& message) {
    messages_.append(message);
    emit messagesChanged();
}

void ContextBuilder::updateMessage(const QString& id, const QString& content) {
    for (Message& message : messages_) {
        if (message.id == id) {
            message.content = content;
        }
    }
    emit messagesChanged();
}

// Resets the running flags and the error with the text, but not the save error or unsavedFor_,
// which removeAndClose() resets itself.
void ContextBuilder::clearDocument() {
    document_ = {};
    updating_ = false;
    summarizing_ = false;
    error_.reset();
    emit documentChanged();
}

void ContextBuilder::updateDocument(const ContextDocument& document) {
    document_ = document;
    emit documentChanged();
}

// The flags have no signal of their own: they are announced, like the text and the error, by
// documentChanged().
void ContextBuilder::setRunning(Work work, bool running) {
    (work == Work::updatingDocument ? updating_ : summarizing_) = running;
    emit documentChanged();
}

void ContextBuilder::setError(const QString& message) {
    error_ = message;
    emit documentChanged();
}

int ContextBuilder::open(const QString& sourceId) {
    if (visiting_) {
        // Must come before the number goes up, while visit_ still names the visit being left. It
        // also stops that visit's turn.
        leave(visit_);
    }
    ++visit_;
    visiting_ = true;
    openedSourceId_ = sourceId;
    // A new object for each opening: a save still running for the last one holds the old object,
    // so the id it gets cannot end up in this opening.
    source_ = std::make_shared<OpeningSource>(
        OpeningSource{sourceId.isEmpty() ? std::nullopt : std::optional<QString>(sourceId)});
    summaries_.reset();
    emit openedChanged();
    emit currentSourceIdChanged();
    emit summariesChanged();
    return visit_;
}

void ContextBuilder::leave(int visit) {
    if (!isOpen(visit)) {
        return;
    }
    visiting_ = false;
    // The document outlives the page: a turn stopped here must not leave it
    // marked as being updated for the next opening.
    if (stopTurn()) {
        setRunning(Work::updatingDocument, false);
    }
}

void ContextBuilder::start() {
    if (!visiting_) {
        return;
    }
    // A document that could not be saved stays, for the opening of the same
    // source (or of a new document), until a save succeeds: it may be all
    // there is of what the user built.
    if (unsavedFor_ == openedSourceId_) {
        // With "a1" unsaved, opening "a1" again keeps the document and messages as they are, while
        // opening "b2" goes on to load that source. A reset unsavedFor_ matches no opening.
        return;
    }
    if (source_->id) {
        loadExistingContext(visit_, *source_->id);
        return;
    }
    clearDocument();
    clearMessages();
    addMessage(builderMessage(MessageRole::assistant, welcomeText));
}

// The id is taken by value because the coroutine outlives the call that started it. The page is
// touched only once the source has arrived, and a failure is only logged.
QCoro::Task<> ContextBuilder::loadExistingContext(int visit, QString sourceId) {
    QPointer<ContextBuilder> self(this);
    try {
        const std::optional<ContextSource> source = co_await services_.loadSource(sourceId);
        // Drops the result when the builder is gone or the visit is over, and leaves the page as
        // it is when the source is missing or has no content.
        if (!self || !self->isOpen(visit) || !source || !source->content) {
            co_return;
        }
        self->updateDocument(ContextDocument{*source->content});
        self->addMessage(builderMessage(MessageRole::assistant, editingText(source->displayName())));
    } catch (...) {
        qWarning().noquote() << QStringLiteral("❌ Error loading existing context: ") +
                                    asyncErrorText(std::current_exception());
    }
}

// False means nothing was sent or changed. True means the message was added, even if the turn then
// failed to start, as that error is shown in the reply.
bool ContextBuilder::send(const QString& text) {
    const QString input = text.trimmed();
    if (input.isEmpty() || !visiting_) {
        return false;
    }
    // Must come before document_ is copied below: it puts back the whole document if a running
    // turn had replaced it with a partial one.
    supersedeTurn();
    addMessage(builderMessage(MessageRole::user, input));
    emit userMessageAdded();
    // Added empty so that the streamed text has a message to grow in. Its id ties the turn to it.
    const Message reply = builderMessage(MessageRole::assistant, QString());
    addMessage(reply);
    setRunning(Work::updatingDocument, true);
    // A copy, since document_ changes while the answer streams and this is what a failed turn
    // returns to.
    const ContextDocument document = document_;
    try {
        startTurn(reply.id, document, services_.streamTurn(builderTurnHistory(messages_), input, document));
    } catch (...) {
        failTurn(reply.id, document, asyncErrorText(std::current_exception()));
    }
    return true;
}

void ContextBuilder::startTurn(const QString& replyId, const ContextDocument& documentBefore,
                               std::unique_ptr<BuilderAnswerStream> answer) {
    // Taken before the move below. The handlers compare it with the current turn's stream, so that
    // a signal from an earlier turn is ignored.
    BuilderAnswerStream* stream = answer.get();
    turn_ = std::make_unique<Turn>(Turn{replyId, documentBefore, QString(), std::move(answer)});
    connect(stream, &BuilderAnswerStream::answerUpdated, this,
            [this, stream](const QString& text) { consume(stream, text); });
    connect(stream, &BuilderAnswerStream::finished, this, [this, stream](AnswerEnd end) { endTurn(stream, end); });
    connect(stream, &BuilderAnswerStream::failed, this, [this, stream](const QString& message) {
        if (turn_ && turn_->answer.get() == stream) {
            // Taking the turn out first keeps replyId and documentBefore alive in a local while
            // failTurn() uses them by reference.
            const std::unique_ptr<Turn> turn = stopTurn();
            failTurn(turn->replyId, turn->documentBefore, message);
        }
    });
    // Comes last because the stream may report at once, and the handlers need turn_ and the
    // connections in place.
    stream->start();
}

// Takes the running turn out and gives it back, or null when there is none. The stream is released
// below, so the caller may use only the ids and texts in the result, not its answer.
std::unique_ptr<ContextBuilder::Turn> ContextBuilder::stopTurn() {
    std::unique_ptr<Turn> turn = std::move(turn_);
    if (turn) {
        // Disconnected before the cancel, so that nothing the cancel sets off can come back to the
        // builder.
        turn->answer->disconnect(this);
        turn->answer->cancel();
        // It may be the sender of the signal being handled.
        turn->answer.release()->deleteLater();
    }
    return turn;
}

// The answer so far restates only part of the document; the next turn must
// start from the whole one.
void ContextBuilder::supersedeTurn() {
    // The superseded reply keeps the text it had. updating_ is left alone because send() sets it
    // again for the new turn.
    if (const std::unique_ptr<Turn> turn = stopTurn()) {
        updateDocument(turn->documentBefore);
    }
}

// The text is the whole answer so far, so it is split afresh each time. "Ok" changes only the
// reply, while "Ok\n---\n# Plan" gives the reply "Ok" and the document "# Plan".
void ContextBuilder::consume(BuilderAnswerStream* answer, const QString& text) {
    if (!turn_ || turn_->answer.get() != answer) {
        return;
    }
    turn_->lastAnswer = text;
    const BuilderAnswer parts = splitBuilderAnswer(text);
    updateMessage(turn_->replyId, parts.reply);
    // Right after the separator arrives the document part is still empty. Skipping it keeps the
    // previous document on show until the new one has some text.
    if (parts.document && !parts.document->isEmpty()) {
        updateDocument(ContextDocument{*parts.document});
    }
    emit replyUpdated();
}

void ContextBuilder::endTurn(BuilderAnswerStream* answer, AnswerEnd end) {
    if (!turn_ || turn_->answer.get() != answer) {
        return;
    }
    const std::unique_ptr<Turn> turn = stopTurn();
    if (end != AnswerEnd::complete) {
        keepDocumentOfCutTurn(*turn);
        return;
    }
    const BuilderAnswer parts = splitBuilderAnswer(turn->lastAnswer);
    // An answer without a separator, such as a question back to the user, leaves the document as
    // it was.
    if (parts.document) {
        updateDocument(ContextDocument{*parts.document});
    }
    setRunning(Work::updatingDocument, false);
    autoSave(visit_);
}

// The model restates the whole document each turn: a cut restatement lacks
// everything past the cut, so it must not replace the document.
void ContextBuilder::keepDocumentOfCutTurn(const Turn& turn) {
    updateDocument(turn.documentBefore);
    setRunning(Work::updatingDocument, false);
    const QString reply = splitBuilderAnswer(turn.lastAnswer).reply;
    // What the reply said is kept and the notice is added below it, whereas failTurn() replaces
    // the reply with the error.
    updateMessage(turn.replyId, reply + QStringLiteral("\n\n⚠️ *") + cutTurnText + QLatin1Char('*'));
    emit replyUpdated();
    emit turnFailed(cutTurnText);
}

// Expects the turn to be already taken out of turn_, or never started, and therefore does not stop
// anything itself.
void ContextBuilder::failTurn(const QString& replyId, const ContextDocument& documentBefore, const QString& message) {
    // What streamed before the failure is a partial restatement.
    updateDocument(documentBefore);
    setRunning(Work::updatingDocument, false);
    updateMessage(replyId, QStringLiteral("❌ Error: ") + message);
    emit turnFailed(message);
}

// Runs on its own after a turn, with nobody awaiting it, so it has to handle its errors itself. It
// uses the builder only through self once it has waited.
QCoro::Task<> ContextBuilder::autoSave(int visit) {
    QPointer<ContextBuilder> self(this);
    // Copied now: this save writes the document as the turn left it, even if later turns change it
    // during the wait.
    const QString text = document_.content;
    if (text.trimmed().isEmpty()) {
        co_return;
    }
    const QString title = builtDocumentTitle(text);
    // Holds on to the opening this document belongs to, since source_ may point to another one
    // after the wait.
    const std::shared_ptr<OpeningSource> source = source_;
    // Taken before waiting for the save before it: a deletion meanwhile wins.
    const DeletionMark began = services_.deletionMark();
    // The functions are copied so that the save can finish even when the builder is destroyed
    // meanwhile.
    const auto saveSource = services_.saveSource;
    const auto reloadSources = services_.reloadSources;
    // A save waits for the one before it and takes the id that one saved
    // under: two quick turns of a new document make one source, and an
    // older document never overwrites a newer one.
    const auto ended = std::make_shared<OnceLatch>();
    // Each save leaves its own latch for the next and waits on the one it finds, which forms a
    // queue. Every way out from here on must open ended, or all later saves would wait forever.
    if (const std::shared_ptr<OnceLatch> before = std::exchange(lastSaveEnded_, ended)) {
        co_await *before;
    }
    // Read only after the wait. If the first save of a new document got the id "a1", the second
    // one finds "a1" here instead of creating another source.
    const std::optional<QString> savedAs = source->id;
    try {
        source->id = co_await saveSource(text, savedAs, title, began);
        // Opened as soon as the id is recorded, so the next save does not also wait for the source
        // list to reload.
        ended->open();
        if (self) {
            self->unsavedFor_.reset();
            self->setSaveError(QString());
        }
        // Only the first save of a new document gives it an id to announce, and only if its
        // opening is still the current one. The saved notice also needs the page to be open.
        if (!savedAs && self && self->source_ == source) {
            emit self->currentSourceIdChanged();
            if (self->isOpen(visit)) {
                emit self->sourceSaved(title);
            }
        }
        co_await reloadSources();
    } catch (const DocumentDeletedMeanwhile&) {
        ended->open();
        // The user asked for the deletion, so this sets no save error and does not mark the
        // document as unsaved.
        qInfo().noquote() << QStringLiteral("🗑️ Not saving the document deleted meanwhile");
    } catch (...) {
        ended->open();
        const QString error = asyncErrorText(std::current_exception());
        qWarning().noquote() << QStringLiteral("❌ Failed to save: ") + error;
        if (self) {
            // Marks whose document this is, so that start() keeps it at the next opening of the
            // same source. A document never saved is marked with an empty id, like the opening of
            // a new one.
            self->unsavedFor_ = savedAs.value_or(QString());
            self->setSaveError(
                QStringLiteral("Could not save the document: %1. It stays open here: check that the data folder "
                               "can be written to and has free space, then send another message to save it again.")
                    .arg(error));
        }
    }
}

void ContextBuilder::setSaveError(const QString& text) {
    // Each successful save passes an empty text, and this check keeps those from signalling when
    // there was no error to clear.
    if (text != saveError_) {
        saveError_ = text;
        emit saveErrorChanged();
    }
}

void ContextBuilder::removeDocument() { removeAndClose(visit_); }

// A failed delete clears nothing and leaves the page open.
QCoro::Task<> ContextBuilder::removeAndClose(int visit) {
    QPointer<ContextBuilder> self(this);
    try {
        // A new document that was never saved has no id, so there is nothing to delete and only
        // the page is cleared.
        if (const std::optional<QString> id = source_->id) {
            const std::function<QCoro::Task<>()> reloadSources = services_.reloadSources;
            co_await services_.deleteSource(*id);
            co_await reloadSources();
        }
        if (!self) {
            co_return;
        }
        self->clearDocument();
        self->clearMessages();
        self->unsavedFor_.reset();
        self->setSaveError(QString());
    } catch (...) {
        if (self) {
            emit self->deleteFailed(asyncErrorText(std::current_exception()));
        }
        co_return;
    }
    // No wait lies between the check of self above and this use. If the user has left or opened
    // something else during the delete, that page is not asked to close.
    if (self->isOpen(visit)) {
        emit self->closeRequested();
    }
}

QString ContextBuilder::copyTab(int tab) {
    const QString text = documentTabCopyText(tab, document_.content, summaries_);
    QGuiApplication::clipboard()->setText(text);
    return text;
}

void ContextBuilder::generateSummaries() { summarize(); }

QCoro::Task<> ContextBuilder::summarize() {
    QPointer<ContextBuilder> self(this);
    const int visit = visit_;
    setRunning(Work::summarizing, true);
    try {
        const DocumentSummaries summaries = co_await services_.summarize(document_);
        if (!self) {
            co_return;
        }
        // Turned off before the visit is compared, because the flag belongs to the builder and
        // would otherwise stay on after another opening.
        self->setRunning(Work::summarizing, false);
        // Summaries belong to the opening they were asked in.
        if (self->visit_ == visit) {
            // Only the number was compared, so summaries that come after leave() are still kept,
            // until the next open() resets them.
            self->summaries_ = summaries;
            emit self->summariesChanged();
            emit self->summariesGenerated();
        }
    } catch (...) {
        const QString message = asyncErrorText(std::current_exception());
        if (self) {
            self->setRunning(Work::summarizing, false);
            // The error is set after the flag is turned off, and summaries from an earlier run
            // stay as they were.
            self->setError(QStringLiteral("Failed to generate summaries: ") + message);
            emit self->summariesFailed(message);
        }
    }
}
