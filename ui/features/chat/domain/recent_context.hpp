#pragma once
// Messages of earlier, separate conversations as background text for a new
// one, framed so that the model does not answer them.

#include <QCoroTask>
#include <memory>
#include <optional>

#include "features/chat/domain/message_repository.hpp"

class RecentContext {
public:
    explicit RecentContext(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    // None when there are no such messages.
    QCoro::Task<std::optional<QString>> execute();

    static QString format(const QList<Message>& messages);

private:
    std::shared_ptr<MessageRepository> repository_;
};
