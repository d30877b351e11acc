#pragma once
// Which question Retry and Regenerate send again, and with which history.

#include <QList>
#include <QString>
#include <optional>

#include "features/models/domain/message.hpp"

struct RetryRequest {
    QString question;
    QList<Message> history;  // the messages before the question
    // The question as it was shown and stored, sent again as it is.
    std::optional<Message> asked;
};

// Retry after an error: the last user question with the messages before it
// as history; without one, the last message's text as a new question after
// the whole list; none for an empty conversation.
std::optional<RetryRequest> retryRequest(const QList<Message>& messages);

struct RegenerateRequest {
    QString question;
    QList<Message> history;  // every message but the last
};

// Regenerate the last answer: the last user question before it, sent with
// every message but the last as history; none without such a question.
std::optional<RegenerateRequest> regenerateRequest(const QList<Message>& messages);
