#pragma once
// Message-wide operations over the document store.

#include <memory>

#include "core/store/local_store.hpp"
#include "features/chat/domain/message_repository.hpp"

class MessageRepositoryImpl : public MessageRepository {
public:
    explicit MessageRepositoryImpl(std::shared_ptr<LocalStore> store) : store_(std::move(store)) {}

    QCoro::Task<> deleteAllMessages(QString conversationId) override;
    QCoro::Task<QList<Message>> getRecentMessagesFromOtherProjects(int groupCount, QString currentGroup,
                                                                   int messageCount) override;

private:
    std::shared_ptr<LocalStore> store_;
};
