#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>
#include <utility>

#include "features/chat/domain/conversation.hpp"
#include "features/models/domain/message.hpp"

using ConversationWithMessages = std::pair<Conversation, QList<Message>>;

class ConversationRepository {
public:
    virtual ~ConversationRepository() = default;

    virtual QCoro::Task<Conversation> createConversation(QString title) = 0;
    virtual QCoro::Task<std::optional<Conversation>> getConversationById(QString conversationId) = 0;
    // Newest lastModifiedAt first.
    virtual QCoro::Task<QList<Conversation>> getAllConversations() = 0;
    virtual QCoro::Task<> updateConversation(Conversation conversation) = 0;
    virtual QCoro::Task<> addMessage(QString conversationId, Message message) = 0;
    // Oldest first.
    virtual QCoro::Task<QList<Message>> getMessages(QString conversationId) = 0;
    virtual QCoro::Task<std::optional<ConversationWithMessages>> getConversationWithMessages(
        QString conversationId) = 0;
    virtual QCoro::Task<> deleteConversation(QString conversationId) = 0;
};
