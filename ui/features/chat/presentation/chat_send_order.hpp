#pragma once
// Which question Retry and Regenerate send again, and with which history.

#include <QList>
#include <QString>
#include <optional>

#include "features/models/domain/message.hpp"

// Retry after an error: the last user question, else the last message's
// text; none for an empty conversation. Its history is the whole list.
std::optional<QString> retryQuestion(const QList<Message>& messages);

struct RegenerateRequest {
    QString question;
    QList<Message> history;  // every message but the last
};

// Regenerate the last answer: the last user question before it, sent with
// every message but the last as history; none without such a question.
std::optional<RegenerateRequest> regenerateRequest(const QList<Message>& messages);
