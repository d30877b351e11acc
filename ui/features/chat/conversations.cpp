/*
 * Keeps the sidebar's list equal to the store and carries out deletions. A store change requests a
 * reload, which reads through the repository and then sets rows, error text and loading flag
 * together. A deletion touches no rows itself: they follow from the store change it causes. Both
 * coroutines run on unawaited, so after each wait they check through a QPointer that the object
 * still exists.
 */
#include "features/chat/conversations.hpp"

#include <QDebug>
#include <QPointer>

#include "core/errors/failure_text.hpp"
#include "features/chat/data/chat_documents.hpp"

Conversations::Conversations(std::shared_ptr<ConversationRepository> conversations, DocumentStore& store)
    : conversations_(std::move(conversations)) {
    // The store outlives the application's objects; a test's object gone
    // before it leaves a silent observer behind.
    store.addObserver([self = QPointer<Conversations>(this)](const DocumentChange& change) {
        if (self && change.collection == chat_documents::conversations) {
            self->reloadSoon_.request();
        }
    });
    // The first read starts here and ends later, so the object begins with no rows and loading
    // set.
    reload();
}

QCoro::Task<> Conversations::reload() {
    QPointer<Conversations> self(this);
    // Numbers this read. If read 1 finishes after read 2 has started, reloads_ is 2 and read 1
    // changes nothing, not even the loading flag; read 2 clears that.
    const int ticket = ++reloads_;
    std::optional<QList<Conversation>> read;
    QString failure;
    try {
        read = co_await conversations_->getAllConversations();
    } catch (...) {
        failure = asyncErrorText(std::current_exception());
    }
    if (!self || self->reloads_ != ticket) {
        co_return;
    }
    // A list that cannot be read shows no rows, only why.
    self->model_.show(read.value_or(QList<Conversation>{}));
    self->setErrorText(failure);
    if (self->loading_) {
        self->loading_ = false;
        emit self->loadingChanged();
    }
}

void Conversations::setErrorText(const QString& text) {
    if (text != errorText_) {
        errorText_ = text;
        emit errorTextChanged();
    }
}

void Conversations::deleteConversation(const QString& conversationId) { remove(conversationId); }

// The id is taken by value because the coroutine outlives the caller's reference.
QCoro::Task<> Conversations::remove(QString conversationId) {
    QPointer<Conversations> self(this);
    emit deletionStarted(conversationId);
    QString failure;
    bool deleted = false;
    try {
        co_await conversations_->deleteConversation(conversationId);
        deleted = true;
    } catch (const MessagesLeftBehind&) {
        // The document itself is gone here, so this counts as deleted and as a failure:
        // conversationDeleted is emitted first, then deleteFailed.
        deleted = true;
        failure = asyncErrorText(std::current_exception()) +
                  QStringLiteral(". The conversation is deleted, but some of its messages are still in the data "
                                 "folder: check that it can be written to, then use Delete All Data to remove them.");
    } catch (...) {
        failure = asyncErrorText(std::current_exception()) +
                  QStringLiteral(". The conversation is kept: check that the data folder can be written to, then "
                                 "delete it again.");
    }
    if (!failure.isEmpty()) {
        qWarning().noquote() << "❌ Error deleting conversation: " + failure;
    }
    // The warning above needs no object, so a failure is logged even when this one is gone.
    if (!self) {
        co_return;
    }
    if (deleted) {
        emit self->conversationDeleted(conversationId);
    }
    if (!failure.isEmpty()) {
        emit self->deleteFailed(failure);
    }
}
