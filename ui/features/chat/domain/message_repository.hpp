#pragma once

#include <QCoro/QCoroTask>
#include <QList>

#include "features/models/domain/message.hpp"

class MessageRepository {
public:
    virtual ~MessageRepository() = default;

    virtual QCoro::Task<> deleteAllMessages(QString conversationId) = 0;
    // Messages of the most recent other groups: documents that carry a
    // "projectId" text other than currentGroup, the groupCount groups with
    // the latest messages, at most messageCount of their newest messages,
    // oldest first.
    virtual QCoro::Task<QList<Message>> getRecentMessagesFromOtherProjects(int groupCount = 3,
                                                                           QString currentGroup = "default",
                                                                           int messageCount = 10) = 0;
};
