/*
 * Declares the repository for operations on messages as a whole, which works on a store and a
 * message index shared with other holders.
 */
#pragma once
// Message-wide operations over the document store.

#include <memory>

#include "core/store/local_store.hpp"
#include "features/chat/data/message_index.hpp"
#include "features/chat/domain/message_repository.hpp"

class MessageRepositoryImpl : public MessageRepository {
public:
    MessageRepositoryImpl(std::shared_ptr<LocalStore> store, std::shared_ptr<MessageIndex> index)
        : store_(std::move(store)), index_(std::move(index)) {}

    QCoro::Task<> deleteAllMessages(QString conversationId) override;
    QCoro::Task<QList<Message>> getRecentMessagesFromOtherProjects(int groupCount, QString currentGroup,
                                                                   int messageCount) override;

private:
    std::shared_ptr<LocalStore> store_;
    // Supplies the ids to delete; getRecentMessagesFromOtherProjects doesn't use it and reads the
    // store directly.
    std::shared_ptr<MessageIndex> index_;
};
