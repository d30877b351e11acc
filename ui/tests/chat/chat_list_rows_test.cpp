// The message list's rows: keys, the extra row, Regenerate placement and the
// texts of each bubble.

#include <gtest/gtest.h>

#include "features/chat/presentation/chat_list_rows.hpp"
#include "qt_gtest_printers.hpp"

namespace {

// Builds a message whose content follows from its id, "text of a" for "a", so a test can predict
// the spoken label. The date is fixed and the time is given, which keeps the formatted times
// independent of the clock.
Message message(const char* id, MessageRole role, std::optional<QString> model = std::nullopt,
                std::optional<qint64> tokens = std::nullopt, QTime time = QTime(15, 7)) {
    Message m;
    m.id = QString::fromUtf8(id);
    m.content = QStringLiteral("text of ") + m.id;
    m.role = role;
    m.timestamp = QDateTime(QDate(2026, 3, 1), time);
    m.modelName = std::move(model);
    m.tokenCount = tokens;
    return m;
}

// Reduces rows to their ids, so that one comparison checks which rows exist, their number and
// their order.
QStringList keys(const std::vector<ChatListRow>& rows) {
    QStringList result;
    for (const ChatListRow& row : rows) {
        result.append(row.id);
    }
    return result;
}

}  // namespace

// Message rows get the id "message_" plus the message's own id, while the extra row has a fixed id
// for its kind. Idle and error add nothing: an error leaves just the messages, even though its
// progress carries text.
TEST(ChatListRows, ExtraRowOnlyWhileAnAnswerIsOnItsWay) {
    const QList<Message> messages{message("a", MessageRole::user)};
    const struct {
        ChatProgress progress;
        QStringList keys;
    } cases[] = {
        {{ChatProgress::Kind::idle, {}}, {"message_a"}},
        {{ChatProgress::Kind::sending, {}}, {"message_a", "typing_indicator"}},
        {{ChatProgress::Kind::streaming, QStringLiteral("so far")}, {"message_a", "streaming_message"}},
        {{ChatProgress::Kind::error, QStringLiteral("broken")}, {"message_a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys(chatListRows(messages, c.progress)), c.keys);
    }
    // The typing row does not depend on there being messages: an empty conversation that is
    // sending still has one row.
    EXPECT_EQ(keys(chatListRows({}, {ChatProgress::Kind::sending, {}})), QStringList{"typing_indicator"});
    const auto streaming = chatListRows(messages, {ChatProgress::Kind::streaming, QStringLiteral("so far")});
    // The extra row comes last and carries the partial text as its content.
    EXPECT_EQ(streaming.back().content, QStringLiteral("so far"));
    EXPECT_EQ(streaming.back().kind, QStringLiteral("streaming"));
}

// Two conditions must hold together: the row is the last one and its role is assistant. With a1
// and a2 both answers, only a2 qualifies; with the question last, the earlier answer does not; a
// lone system message does not either.
TEST(ChatListRows, RegenerateOnlyOnTheLastMessageWhenItIsAnAnswer) {
    const struct {
        QList<Message> messages;
        std::vector<bool> regenerate;
    } cases[] = {
        {{message("q", MessageRole::user), message("a", MessageRole::assistant)}, {false, true}},
        {{message("a", MessageRole::assistant), message("q", MessageRole::user)}, {false, false}},
        {{message("a1", MessageRole::assistant), message("a2", MessageRole::assistant)}, {false, true}},
        {{message("s", MessageRole::system)}, {false}},
    };
    for (const auto& c : cases) {
        const auto rows = chatListRows(c.messages, {});
        // Fatal, because the loop indexes both vectors; it also shows that the default progress
        // adds no row.
        ASSERT_EQ(rows.size(), c.regenerate.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].canRegenerate, c.regenerate[i]) << rows[i].id.toStdString();
        }
    }
}

TEST(ChatListRows, WriterTimeTokensAndSpokenLabel) {
    // The user's message is given 12 tokens on purpose, so the -1 expected below shows that the
    // count is suppressed and not merely missing.
    const auto rows = chatListRows({message("q", MessageRole::user, std::nullopt, 12, QTime(15, 7)),
                                    message("a", MessageRole::assistant, QStringLiteral("claude-haiku-4-5"), 42,
                                            QTime(9, 5)),
                                    message("n", MessageRole::assistant, std::nullopt, std::nullopt, QTime(0, 0))},
                                   {});
    EXPECT_EQ(rows[0].authorLabel, QStringLiteral("You"));
    EXPECT_EQ(rows[0].timeText, QStringLiteral("3:07 PM"));
    EXPECT_EQ(rows[0].tokenCount, -1);  // never for the user
    EXPECT_EQ(rows[0].avatarIcon, QStringLiteral("person"));
    EXPECT_EQ(rows[0].accessibleLabel, QStringLiteral("You message at 3:07 PM: text of q"));

    // The visible label is a shortened form of the model name, while the spoken label further down
    // keeps the name as stored. The two must not be built from each other.
    EXPECT_EQ(rows[1].authorLabel, QStringLiteral("Haiku 4.5"));
    // Hours are not padded but minutes are: 9:05 and not 09:05 or 9:5.
    EXPECT_EQ(rows[1].timeText, QStringLiteral("9:05 AM"));
    EXPECT_EQ(rows[1].tokenCount, 42);
    EXPECT_EQ(rows[1].avatarIcon, QStringLiteral("auto_awesome"));
    EXPECT_EQ(rows[1].avatarColor, QStringLiteral("#ff9333ea"));
    EXPECT_EQ(rows[1].accessibleLabel,
              QStringLiteral("claude-haiku-4-5 message at 9:05 AM: text of a"));

    // Without a model name both labels fall back to "Assistant", and an absent token count becomes
    // -1. Midnight is the edge of the 12-hour clock: hour 0 is written as 12 AM.
    EXPECT_EQ(rows[2].authorLabel, QStringLiteral("Assistant"));
    EXPECT_EQ(rows[2].tokenCount, -1);
    EXPECT_EQ(rows[2].accessibleLabel, QStringLiteral("Assistant message at 12:00 AM: text of n"));
}
