#include "features/chat/conversations.hpp"

#include <QDebug>
#include <QPointer>

#include "core/errors/failure_text.hpp"
#include "features/chat/data/chat_documents.hpp"

Conversations::Conversations(std::shared_ptr<ConversationRepository> conversations,
                             std::shared_ptr<MessageRepository> messages, DocumentStore& store)
    : conversations_(std::move(conversations)), messages_(std::move(messages)) {
    // The store outlives the application's objects; a test's object gone
    // before it leaves a silent observer behind.
    store.addObserver([self = QPointer<Conversations>(this)](const DocumentChange& change) {
        if (self && change.collection == chat_documents::conversations) {
            self->reloadSoon_.request();
        }
    });
    reload();
}

QCoro::Task<> Conversations::reload() {
    QPointer<Conversations> self(this);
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

QCoro::Task<> Conversations::remove(QString conversationId) {
    QPointer<Conversations> self(this);
    try {
        co_await messages_->deleteAllMessages(conversationId);
        co_await conversations_->deleteConversation(conversationId);
    } catch (...) {
        const QString error = asyncErrorText(std::current_exception());
        qWarning().noquote() << "❌ Error deleting conversation: " + error;
        if (self) {
            emit self->deleteFailed(error + QStringLiteral(
                                                ". The conversation is kept: check that the data folder can be "
                                                "written to, then delete it again."));
        }
        co_return;
    }
    if (self) {
        emit self->conversationDeleted(conversationId);
    }
}
