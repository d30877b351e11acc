#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>
#include <utility>

#include "core/store/deletion_mark.hpp"
#include "core/store/store_error.hpp"
#include "features/chat/domain/conversation.hpp"
#include "features/models/domain/message.hpp"

using ConversationWithMessages = std::pair<Conversation, QList<Message>>;

// A conversation deleted, but some of its messages still stored: the file
// system refused their deletion after the conversation's document had gone.
class MessagesLeftBehind : public StoreError {
public:
    using StoreError::StoreError;
};

// A write of a conversation or message carries the moment its action began
// (deletionMark(), taken then, before any await): it is refused with
// DocumentDeletedMeanwhile when the conversation (or all data) was deleted
// after that moment, or is not there any more. Such a refusal is the user's
// delete winning, not a failure to show.
class ConversationRepository {
public:
    virtual ~ConversationRepository() = default;

    // The moment an action begins, for its writes below.
    virtual DeletionMark deletionMark() const = 0;

    virtual QCoro::Task<Conversation> createConversation(QString title, DeletionMark since) = 0;
    virtual QCoro::Task<std::optional<Conversation>> getConversationById(QString conversationId) = 0;
    // Newest lastModifiedAt first.
    virtual QCoro::Task<QList<Conversation>> getAllConversations() = 0;
    // Replaces the document of a stored conversation.
    virtual QCoro::Task<> updateConversation(Conversation conversation, DeletionMark since) = 0;
    // Stores the message in the conversation, which must be stored, and
    // brings the conversation's lastModifiedAt up to now. Fails only when
    // the message is not stored.
    virtual QCoro::Task<> addMessage(QString conversationId, Message message, DeletionMark since) = 0;
    // Oldest first.
    virtual QCoro::Task<QList<Message>> getMessages(QString conversationId) = 0;
    virtual QCoro::Task<std::optional<ConversationWithMessages>> getConversationWithMessages(
        QString conversationId) = 0;
    // The conversation's document first, then its messages: a failure to
    // delete the document (StoreError) leaves everything as it was; a
    // failure afterwards is MessagesLeftBehind.
    virtual QCoro::Task<> deleteConversation(QString conversationId) = 0;
};
