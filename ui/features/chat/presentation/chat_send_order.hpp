#pragma once
// The order in which the home page hands a question to the chat: the text
// trimmed; the history read at that moment; the native router brought up to
// date first (and waited for) when the message will carry context; then the
// question handed over without waiting for its answer. Also which question
// Retry and Regenerate send again, and with which history.

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "features/models/domain/message.hpp"

struct ChatSendSteps {
    std::function<QList<Message>()> history;
    // True when the mode is not anonymous and at least one source is included.
    std::function<bool()> carriesContext;
    std::function<QCoro::Task<>()> forceResync;
    std::function<void(const QString& text, const QList<Message>& history)> sendMessage;
};

// Ends once the question was handed over (true), or at once for a blank text
// (false).
QCoro::Task<bool> sendChatMessage(ChatSendSteps steps, QString text);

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
