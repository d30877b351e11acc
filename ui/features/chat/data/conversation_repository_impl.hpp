#pragma once
// Conversations and their messages in the document store.

#include <functional>
#include <memory>

#include "core/state/turns_by_key.hpp"
#include "core/store/local_store.hpp"
#include "features/chat/data/conversation_index.hpp"
#include "features/chat/data/message_index.hpp"
#include "features/chat/domain/conversation_repository.hpp"

class ConversationRepositoryImpl : public ConversationRepository {
public:
    using IdGenerator = std::function<QString()>;

    // By default ids are version-4 UUIDs.
    ConversationRepositoryImpl(std::shared_ptr<LocalStore> store, std::shared_ptr<MessageIndex> messageIndex,
                               std::shared_ptr<ConversationIndex> conversationIndex, IdGenerator newId = {});

    QCoro::Task<Conversation> createConversation(QString title, DeletionMark since) override;
    QCoro::Task<std::optional<Conversation>> getConversationById(QString conversationId) override;
    QCoro::Task<QList<Conversation>> getAllConversations() override;
    DeletionMark deletionMark() const override { return store().deletionMark(); }
    QCoro::Task<> updateConversation(Conversation conversation, DeletionMark since) override;
    QCoro::Task<> addMessage(QString conversationId, Message message, DeletionMark since) override;
    QCoro::Task<QList<Message>> getMessages(QString conversationId) override;
    QCoro::Task<std::optional<ConversationWithMessages>> getConversationWithMessages(QString conversationId) override;
    QCoro::Task<> deleteConversation(QString conversationId) override;

private:
    const DocumentStore& store() const { return store_->store(); }

    std::shared_ptr<LocalStore> store_;
    std::shared_ptr<MessageIndex> index_;
    std::shared_ptr<ConversationIndex> conversationIndex_;
    IdGenerator newId_;
    TurnsByKey messageWrites_;       // by conversation id
    // By conversation id: each write of a conversation's document reads what
    // the one before wrote. Shared with the rewrites of a conversation's time,
    // which go on by themselves after their message is stored.
    std::shared_ptr<TurnsByKey> conversationWrites_ = std::make_shared<TurnsByKey>();
};
