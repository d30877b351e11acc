#pragma once
// The stored conversations as the application keeps them, with the reads of
// a conversation for opening held on request: such a read reads the store,
// then waits with what it read until the test releases it, as a slow read
// whose result arrives after whatever happened meanwhile.

#include <coroutine>
#include <deque>
#include <memory>

#include "features/chat/domain/conversation_repository.hpp"

class HeldConversationRepository : public ConversationRepository {
public:
    explicit HeldConversationRepository(std::shared_ptr<ConversationRepository> stored) : stored_(std::move(stored)) {}

    DeletionMark deletionMark() const override { return stored_->deletionMark(); }
    QCoro::Task<Conversation> createConversation(QString title, DeletionMark since) override;
    QCoro::Task<std::optional<Conversation>> getConversationById(QString conversationId) override;
    QCoro::Task<QList<Conversation>> getAllConversations() override;
    QCoro::Task<> updateConversation(Conversation conversation, DeletionMark since) override;
    QCoro::Task<> addMessage(QString conversationId, Message message, DeletionMark since) override;
    QCoro::Task<QList<Message>> getMessages(QString conversationId) override;
    QCoro::Task<std::optional<ConversationWithMessages>> getConversationWithMessages(QString conversationId) override;
    QCoro::Task<> deleteConversation(QString conversationId) override;

    bool holdOpenings = false;
    int heldOpenings() const { return static_cast<int>(held_.size()); }
    // Reads for opening begun and not ended, held or not.
    int openingsUnderWay() const { return openingsUnderWay_; }
    // Lets the held reads go on, in the order they began.
    void releaseOpenings();

private:
    std::shared_ptr<ConversationRepository> stored_;
    std::deque<std::coroutine_handle<>> held_;
    int openingsUnderWay_ = 0;
};
