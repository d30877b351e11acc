/*
 * Checks how the question and history of a repeated send are picked from a conversation, for both
 * retry and regenerate. Short helpers turn role and text pairs into messages, and message lists
 * back into texts, so each case reads as one table row. Both functions are run on the same
 * conversation, which shows where their choices differ.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "features/chat/presentation/chat_send_order.hpp"
#include "qt_gtest_printers.hpp"

namespace {

Message message(MessageRole role, const QString& content) {
    Message result;
    result.role = role;
    result.content = content;
    return result;
}

QList<Message> conversation(std::initializer_list<std::pair<char, const char*>> entries) {
    QList<Message> messages;
    for (const auto& [role, content] : entries) {
        // Any letter other than u counts as an assistant message.
        messages.append(message(role == 'u' ? MessageRole::user : MessageRole::assistant, QString::fromUtf8(content)));
    }
    return messages;
}

QStringList contents(const QList<Message>& messages) {
    QStringList result;
    for (const Message& m : messages) {
        result.append(m.content);
    }
    return result;
}

TEST(ChatSendOrder, RetryAndRegenerateQuestions) {
    // Retry takes the last question with what came before it: q1 a1 q2 a2 gives q2 after q1 a1.
    // Without a question it falls back to the last text, keeps the full history and leaves asked
    // empty. Regenerate drops the last message and takes the last question among the rest, so its
    // history includes that question: q1 a1 q2 here. For q1 a1 q2 it therefore picks q1.
    struct Case {
        const char* name;
        QList<Message> messages;
        std::optional<QString> retry;
        QStringList retryHistory;
        bool retryAsked;  // the stored question is sent again as it is
        std::optional<QString> regenerate;
        QStringList regenerateHistory;
    };
    const std::vector<Case> cases = {
        {"empty", {}, std::nullopt, {}, false, std::nullopt, {}},
        {"question then answer", conversation({{'u', "q1"}, {'a', "a1"}}), "q1", {}, true, "q1", {"q1"}},
        {"two rounds", conversation({{'u', "q1"}, {'a', "a1"}, {'u', "q2"}, {'a', "a2"}}), "q2", {"q1", "a1"}, true,
         "q2", {"q1", "a1", "q2"}},
        {"unanswered question", conversation({{'u', "q1"}, {'a', "a1"}, {'u', "q2"}}), "q2", {"q1", "a1"}, true, "q1",
         {"q1", "a1"}},
        {"answers only", conversation({{'a', "a1"}, {'a', "a2"}}), "a2", {"a1", "a2"}, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto retry = retryRequest(c.messages);
        // Fatal, since the expected optional is dereferenced below and must hold a value whenever
        // the result does.
        ASSERT_EQ(retry.has_value(), c.retry.has_value());
        if (retry) {
            EXPECT_EQ(retry->question, *c.retry);
            EXPECT_EQ(contents(retry->history), c.retryHistory);
            EXPECT_EQ(retry->asked.has_value(), c.retryAsked);
        }
        const auto request = regenerateRequest(c.messages);
        ASSERT_EQ(request.has_value(), c.regenerate.has_value());
        if (request) {
            EXPECT_EQ(request->question, *c.regenerate);
            EXPECT_EQ(contents(request->history), c.regenerateHistory);
        }
    }
}

}  // namespace
