/*
 * Finds the question to send again by searching backwards for the newest user message, then cuts
 * the history to fit. Both functions work on the list they are given and change nothing else.
 */
#include "features/chat/presentation/chat_send_order.hpp"

#include <algorithm>

namespace {

// The result points into the given list, so it is valid only while that list lives unchanged; null
// means there is no user message.
const Message* lastUserMessage(const QList<Message>& messages) {
    const auto found = std::find_if(messages.crbegin(), messages.crend(),
                                    [](const Message& message) { return message.role == MessageRole::user; });
    return found == messages.crend() ? nullptr : &*found;
}

}  // namespace

std::optional<RetryRequest> retryRequest(const QList<Message>& messages) {
    if (messages.isEmpty()) {
        return std::nullopt;
    }
    const Message* question = lastUserMessage(messages);
    if (question == nullptr) {
        return RetryRequest{messages.last().content, messages, std::nullopt};
    }
    // The pointer difference is the question's index and so the number of messages before it: for
    // user, assistant, user, assistant it is 2, and the first two form the history.
    return RetryRequest{question->content, messages.first(question - messages.constData()), *question};
}

std::optional<RegenerateRequest> regenerateRequest(const QList<Message>& messages) {
    if (messages.isEmpty()) {
        return std::nullopt;
    }
    QList<Message> history = messages.first(messages.size() - 1);
    const Message* question = lastUserMessage(history);
    if (question == nullptr) {
        return std::nullopt;
    }
    // Braces evaluate left to right, so the text is copied before the history that question points
    // into is moved. Unlike in a retry, the history still contains the question.
    return RegenerateRequest{question->content, std::move(history)};
}
