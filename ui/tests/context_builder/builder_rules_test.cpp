/*
 * Pins down the text rules a builder turn rests on: how an answer divides into chat reply and
 * document, where the title comes from, which messages count as history, and what the document
 * tabs count, label and copy. The tests hand plain values to free functions and compare the
 * results, so no model, store or event loop takes part and their order does not matter.
 */
#include <gtest/gtest.h>

#include "features/context_builder/builder_answer.hpp"
#include "features/context_builder/document_figures.hpp"
#include "qt_gtest_printers.hpp"

TEST(BuilderAnswer, SplitsAtEverySeparatorLine) {
    const struct {
        const char* answer;
        const char* reply;
        // No value means that no separator was found and the reply keeps its outer spaces; an
        // empty string means a separator with just white space after it. A space after the dashes
        // or a missing newline leaves the answer whole, and a second separator stays in the
        // document.
        std::optional<const char*> document;
    } cases[] = {
        {"  Just talking, no document yet  ", "  Just talking, no document yet  ", std::nullopt},
        {"Added it.\n---\n# Title\nBody", "Added it.", "# Title\nBody"},
        {"  Reply  \n---\n\n# Doc\n\n", "Reply", "# Doc"},
        {"Reply\n---\n# Doc\n---\nMore", "Reply", "# Doc\n---\nMore"},
        {"Reply\n---\n   \n", "Reply", ""},
        {"Reply\n---", "Reply\n---", std::nullopt},
        {"Reply\n--- \nnot a separator", "Reply\n--- \nnot a separator", std::nullopt},
    };
    for (const auto& c : cases) {
        const BuilderAnswer parts = splitBuilderAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(parts.reply, QString::fromUtf8(c.reply)) << c.answer;
        ASSERT_EQ(parts.document.has_value(), c.document.has_value()) << c.answer;
        if (c.document) {
            EXPECT_EQ(*parts.document, QString::fromUtf8(*c.document)) << c.answer;
        }
    }
}

// The title must stand on the very first line, after one hash and a space, so even a leading blank
// line gives the default.
TEST(BuilderAnswer, TitleFromAHashLineElseTheDefault) {
    const struct {
        const char* document;
        const char* title;
    } cases[] = {
        {"# Flutter Todo App\n## Purpose", "Flutter Todo App"},
        {"#    Spaced Name   \nbody", "Spaced Name"},
        {"\n# Title on the second line", "Context Document"},
        {"#NoSpace\nbody", "Context Document"},
        {"## Section first", "Context Document"},
        {"Plain text", "Context Document"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(builtDocumentTitle(QString::fromUtf8(c.document)), QString::fromUtf8(c.title)) << c.document;
    }
}

TEST(BuilderAnswer, HistoryIsTheFirstTenMessages) {
    QList<Message> messages;
    for (int i = 0; i < 13; ++i) {
        messages.append(Message{QString::number(i)});
    }
    // Of the ids 0 to 12 the oldest ten are kept, so 10, 11 and 12 fall away.
    const QList<Message> history = builderTurnHistory(messages);
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first().id, "0");
    EXPECT_EQ(history.last().id, "9");
    EXPECT_EQ(builderTurnHistory(messages.first(3)).size(), 3);
}

// Words are the pieces between runs of white space, empty ones included: a leading space puts an
// empty piece before "two" and "words", which makes 3, and an empty document makes 1. The emoji
// takes two UTF-16 units, so its row has 5+1+2+1+1 = 10 characters.
TEST(DocumentFigures, CountsUtf16UnitsAndWhiteSpacePieces) {
    const struct {
        QString document;
        qsizetype characters;
        qsizetype words;
    } cases[] = {
        {QString(), 0, 1},
        {QStringLiteral("two words"), 9, 2},
        {QStringLiteral(" two words"), 10, 3},
        {QStringLiteral("two words\n"), 10, 3},
        {QStringLiteral("a\t\n  b"), 6, 2},
        {QString::fromUtf8("emoji 😀 é"), 10, 3},
        {QString::fromUtf8("no\u00a0break"), 8, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(documentCharacterCount(c.document), c.characters) << c.document.toStdString();
        EXPECT_EQ(documentWordCount(c.document), c.words) << c.document.toStdString();
    }
}

TEST(DocumentFigures, TabLabelsAndCopiedTexts) {
    // The fields go brief, detailed, headline but the tabs go full, detailed, brief, headline, so
    // the distinct values expose a swap.
    const DocumentSummaries summaries{"Brief text", 3, "Detailed text", 30, "Headline text", 2};
    const QStringList before{"Full Content", "Detailed (~375 tokens)", "Brief (~125 tokens)", "Headline (~25 tokens)"};
    const QStringList after{"Full Content", "Detailed (~30 tokens)", "Brief (~3 tokens)", "Headline (~2 tokens)"};
    const QStringList placeholders{"Doc", "No detailed summary generated yet", "No brief summary generated yet",
                                   "No headline summary generated yet"};
    const QStringList texts{"Doc", "Detailed text", "Brief text", "Headline text"};
    for (int tab = 0; tab < 4; ++tab) {
        EXPECT_EQ(documentTabLabel(tab, std::nullopt), before[tab]);
        EXPECT_EQ(documentTabLabel(tab, summaries), after[tab]);
        EXPECT_EQ(documentTabCopyText(tab, "Doc", std::nullopt), placeholders[tab]);
        EXPECT_EQ(documentTabCopyText(tab, "Doc", summaries), texts[tab]);
    }
    // An index past the four tabs falls back to the full document.
    EXPECT_EQ(documentTabCopyText(7, "Doc", summaries), "Doc");
}
