// What a bubble lays out of a message: the whole text up to the display
// limit, beyond it the text's start and a note, never half a character.
// Long texts are compared by size and start, so that a failure stays short.

#include <gtest/gtest.h>

#include "features/chat/presentation/chat_list_rows.hpp"
#include "features/chat/presentation/shown_message_text.hpp"
#include "qt_gtest_printers.hpp"

namespace {

const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units

QString letters(qsizetype count) { return QString(count, u'x'); }

}  // namespace

TEST(ShownMessageText, WholeUpToTheLimitAndItsStartBeyond) {
    const struct {
        const char* name;
        QString text;
        qsizetype shown;
        QString note;
    } cases[] = {
        {"short", QStringLiteral("Hello"), 5, {}},
        {"at the limit", letters(displayLimitChars), displayLimitChars, {}},
        {"one over", letters(displayLimitChars + 1), displayLimitChars,
         QStringLiteral("Only the first 500,000 of this message's 500,001 characters are shown. "
                        "Copy copies the whole message.")},
        {"15 MB", letters(15000000), displayLimitChars,
         QStringLiteral("Only the first 500,000 of this message's 15,000,000 characters are shown. "
                        "Copy copies the whole message.")},
        {"a pair across the limit", letters(displayLimitChars - 1) + smiley, displayLimitChars - 1,
         QStringLiteral("Only the first 499,999 of this message's 500,001 characters are shown. "
                        "Copy copies the whole message.")},
    };
    for (const auto& c : cases) {
        const ShownText shown = shownMessage(c.text);
        EXPECT_EQ(shown.text.size(), c.shown) << c.name;
        EXPECT_TRUE(c.text.startsWith(shown.text)) << c.name;
        EXPECT_EQ(shown.note, c.note) << c.name;
    }
}

TEST(ShownMessageText, TheAnswerSoFarFollowsTheSameLimit) {
    EXPECT_EQ(shownAnswerSoFar(u"so far").text, QStringLiteral("so far"));
    EXPECT_TRUE(shownAnswerSoFar(u"so far").note.isEmpty());
    const ShownText shown = shownAnswerSoFar(letters(3000000));
    EXPECT_EQ(shown.text.size(), displayLimitChars);
    EXPECT_EQ(shown.note, QStringLiteral("Only the first 500,000 of this answer's 3,000,000 characters so far are shown."));
}

// Only what is shown reaches the bubble and its spoken label; Copy gets it all.
TEST(ShownMessageText, ARowLaysOutTheStartAndCopiesTheWholeMessage) {
    Message huge;
    huge.id = QStringLiteral("a");
    huge.role = MessageRole::assistant;
    huge.content = letters(15000000);
    huge.timestamp = QDateTime(QDate(2026, 3, 1), QTime(15, 7));
    const std::vector<ChatListRow> rows = chatListRows({huge}, {ChatProgress::Kind::streaming, huge.content});
    const QString label = QStringLiteral("Assistant message at 3:07 PM: ");

    EXPECT_EQ(rows[0].content.size(), displayLimitChars);
    EXPECT_TRUE(rows[0].copyText == huge.content);
    EXPECT_TRUE(rows[0].cutNote.startsWith(u"Only the first 500,000 of this message's"));
    EXPECT_EQ(rows[0].accessibleLabel.size(), label.size() + displayLimitChars);
    EXPECT_TRUE(rows[0].accessibleLabel.startsWith(label));

    EXPECT_EQ(rows[1].content.size(), displayLimitChars);
    EXPECT_TRUE(rows[1].cutNote.startsWith(u"Only the first 500,000 of this answer's"));
    EXPECT_TRUE(rows[1].copyText.isEmpty());
    EXPECT_EQ(streamingRow(huge.content).content.size(), displayLimitChars);
}
