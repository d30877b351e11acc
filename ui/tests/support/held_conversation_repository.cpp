/*
 * Passes its operations on to the stored repository and changes only the reading of a conversation
 * with its messages, which can be suspended after the store has answered. The suspended coroutines
 * wait in a queue until releaseOpenings resumes them.
 */
#include "held_conversation_repository.hpp"

QCoro::Task<Conversation> HeldConversationRepository::createConversation(QString title, DeletionMark since) {
    co_return co_await stored_->createConversation(std::move(title), since);
}

QCoro::Task<std::optional<Conversation>> HeldConversationRepository::getConversationById(QString conversationId) {
    co_return co_await stored_->getConversationById(std::move(conversationId));
}

QCoro::Task<QList<Conversation>> HeldConversationRepository::getAllConversations() {
    co_return co_await stored_->getAllConversations();
}

QCoro::Task<> HeldConversationRepository::updateConversation(Conversation conversation, DeletionMark since) {
    co_await stored_->updateConversation(std::move(conversation), since);
}

QCoro::Task<> HeldConversationRepository::addMessage(QString conversationId, Message message, DeletionMark since) {
    co_await stored_->addMessage(std::move(conversationId), std::move(message), since);
}

QCoro::Task<QList<Message>> HeldConversationRepository::getMessages(QString conversationId) {
    co_return co_await stored_->getMessages(std::move(conversationId));
}

QCoro::Task<std::optional<ConversationWithMessages>> HeldConversationRepository::getConversationWithMessages(
    QString conversationId) {
    ++openingsUnderWay_;
    std::optional<ConversationWithMessages> found;
    try {
        found = co_await stored_->getConversationWithMessages(std::move(conversationId));
    } catch (...) {
        // A failed read must leave the count too, or openingsUnderWay would never return to zero.
        --openingsUnderWay_;
        throw;
    }
    // Tested after the store has answered, so a read already under way is held as well if the
    // switch is turned on meanwhile.
    if (holdOpenings) {
        struct Held {
            HeldConversationRepository& repository;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> reader) { repository.held_.push_back(reader); }
            void await_resume() const noexcept {}
        };
        co_await Held{*this};
    }
    --openingsUnderWay_;
    co_return found;
}

QCoro::Task<> HeldConversationRepository::deleteConversation(QString conversationId) {
    co_await stored_->deleteConversation(std::move(conversationId));
}

void HeldConversationRepository::releaseOpenings() {
    // Cleared first, so that an opening begun by a resumed reader passes straight through instead
    // of joining the queue this loop is emptying.
    holdOpenings = false;
    while (!held_.empty()) {
        const std::coroutine_handle<> next = held_.front();
        // Removed before resuming, because resume runs the reader at once and it may call back
        // into this object.
        held_.pop_front();
        next.resume();
    }
}
