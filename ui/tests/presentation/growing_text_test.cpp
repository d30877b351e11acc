#include <gtest/gtest.h>

#include "core/utils/growing_text.hpp"
#include "qt_gtest_printers.hpp"

// A finished answer of megabytes is read out as text once it is stored: the
// text must share the answer's characters, not copy them.
TEST(GrowingText, TheWholeTextIsReadWithoutACopy) {
    GrowingText answer;
    answer.append(QString(1000000, u'x'));
    answer.append(u"y");
    const QString text = answer.toString();
    EXPECT_EQ(text.size(), 1000001);
    EXPECT_EQ(text.constData(), answer.view().data()) << "the characters are shared";
}

// An answer that arrives as one chunk of megabytes is held as that chunk.
TEST(GrowingText, AFirstPieceIsHeldWithoutACopy) {
    const QString chunk(1000000, u'x');
    GrowingText answer;
    answer.append(chunk);
    EXPECT_EQ(answer.view().data(), chunk.constData()) << "the characters are shared";
    answer.append(u"y");
    EXPECT_EQ(chunk.size(), 1000000) << "the piece itself stays as it was";
    EXPECT_EQ(answer.size(), 1000001);
    EXPECT_EQ(answer.view().last(2), u"xy");
}

// Text read out earlier, or from an older copy, keeps what it was.
TEST(GrowingText, ReadTextKeepsItsCharactersAsTheAnswerGrows) {
    GrowingText answer;
    answer.append(u"Hel");
    const GrowingText older = answer;
    const QString read = answer.toString();
    answer.append(u"lo");
    EXPECT_EQ(read, QStringLiteral("Hel"));
    EXPECT_EQ(older.toString(), QStringLiteral("Hel"));
    EXPECT_EQ(answer.toString(), QStringLiteral("Hello"));
    answer.append(u"!");
    EXPECT_EQ(answer.toString(), QStringLiteral("Hello!"));
}
