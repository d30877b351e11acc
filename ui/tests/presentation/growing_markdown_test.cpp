// A markdown text that grows converts only its end, and reads the same as
// the whole text converted at once; a text of any length is converted, and
// laid out, a bounded piece at a time.

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/presentation/growing_markdown.hpp"
#include "core/presentation/markdown_cuts.hpp"
#include "core/presentation/plain_blocks.hpp"
#include "qt_gtest_printers.hpp"

namespace {

const MarkdownColors colors{QColor(QStringLiteral("#0F172A")), QColor(QStringLiteral("#F1F5F9"))};

struct Text {
    const char* name;
    const char* markdown;
};

// Cut at every possible place (pieces of at least one character), so that
// short texts put every rule to the test.
const Text texts[] = {
    {"paragraphs and headings", "# Title\n\nFirst *paragraph*\nstill first.\n\n## Part\n\nSecond `x`.\n\nSetext\n===\n\nThird.\n"},
    {"lists", "1. one\n2. two\n\n3. three, loose\n\nBetween.\n\n- a\n  - nested\n\n  more of a\n- b\n\n* other\n\n10) ten\n\nEnd.\n"},
    {"quotes", "> quoted\n> on\n\n> second quote\n\nlazy\n> third\ncontinued\n\nAfter.\n"},
    {"fence open across the cuts", "Intro.\n\n```python\ndef f():\n\n    return 1\n\nNot a cut: still code.\n\n```\n\nAfter the code.\n"},
    {"tilde and long fences", "~~~\n```\n\ninside\n~~~\n\n````\n```\n\nstill inside\n````\n\nOut.\n"},
    {"unclosed fence", "Start.\n\n```\ncode\n\nmore code\n\nand more"},
    {"fence in a list item", "- step\n\n  ```\n  code\n\nafter the list\n  ```\n\nmaybe code\n\nEnd.\n"},
    {"fence with one space", " ```\ncode\n\nText in code\n ```\n\nOut.\n"},
    {"indented code", "Run:\n\n    make all\n\n    make install\n\nDone.\n"},
    {"table", "| a | b |\n|---|---|\n| 1 | 2 |\n\nAfter the table.\n\n---\n\nRule above.\n"},
    {"reference definition at the end", "See [docs] here.\n\nMore text.\n\n[docs]: https://example.com\n"},
    {"crlf lines", "One.\r\n\r\nTwo.\r\n\r\n```\r\ncode\r\n\r\nX\r\n```\r\n\r\nThree.\r\n"},
};

// The segments with neighbours of one kind joined, so that the whole text
// converted at once and its pieces converted one by one compare: code text
// line by line, prose as its HTML elements and text. Attributes are left
// out: a fragment of one document does not always carry its first block's
// style (Qt drops it after a code block ending in an empty line), a piece
// converted alone does.
QStringList joined(const QVariantList& segments) {
    QStringList result;
    QString previousKind;
    for (const QVariant& value : segments) {
        const QVariantMap segment = value.toMap();
        const QString kind = segment.value(QStringLiteral("kind")).toString();
        QString content;
        if (kind == QStringLiteral("code")) {
            content = segment.value(QStringLiteral("text")).toString();
        } else {
            QString html = segment.value(QStringLiteral("html")).toString();
            const qsizetype body = html.indexOf(u'>', html.indexOf(QStringLiteral("<body"))) + 1;
            content = html.mid(body, html.lastIndexOf(QStringLiteral("</body>")) - body)
                          .remove(QStringLiteral("<!--StartFragment-->"))
                          .remove(QStringLiteral("<!--EndFragment-->"))
                          .replace(QRegularExpression(QStringLiteral("<(/?\\w+)[^>]*>")), QStringLiteral("<\\1>"))
                          .trimmed();
        }
        if (kind == previousKind) {
            result.last() += QLatin1Char('\n') + content;
        } else {
            result.append(kind + QStringLiteral(": ") + content);
        }
        previousKind = kind;
    }
    return result;
}

TEST(GrowingMarkdown, ReadsLikeTheWholeTextAtEveryLength) {
    for (const Text& text : texts) {
        SCOPED_TRACE(text.name);
        const QString markdown = QString::fromUtf8(text.markdown);
        GrowingMarkdown growing({.minPieceChars = 1});
        for (qsizetype length = 1; length <= markdown.size(); ++length) {
            const QString soFar = markdown.left(length);
            const QVariantList grown = growing.segments(soFar, colors);
            ASSERT_EQ(grown, GrowingMarkdown({.minPieceChars = 1}).segments(soFar, colors)) << "grown to " << length;
            ASSERT_EQ(joined(grown), joined(markdownSegments(soFar, colors))) << "grown to " << length;
        }
    }
}

// Small limits, so that short texts have pieces too long for markdown.
const MarkdownLimits tightLimits{.minPieceChars = 1, .maxMarkdownChars = 40, .plainBlockChars = 16};

// The segments of a text are the same whether it grew a character at a
// time, was converted at once, or a few characters per step.
TEST(GrowingMarkdown, LongPiecesReadTheSameHoweverTheTextGrew) {
    const QString markdown = QStringLiteral(
        "Short.\n\nA paragraph far longer than forty characters, with spaces to break at.\n\n"
        "```\ncode that runs\nover many lines\nof the block\n```\n\nOneunbrokenwordlongerthanablockandthensome.\n\n"
        "End.\n");
    GrowingMarkdown growing(tightLimits);
    for (qsizetype length = 1; length <= markdown.size(); ++length) {
        const QString soFar = markdown.left(length);
        const QVariantList grown = growing.segments(soFar, colors);
        ASSERT_EQ(grown, GrowingMarkdown(tightLimits).segments(soFar, colors)) << "grown to " << length;
        GrowingMarkdown stepwise(tightLimits);
        stepwise.setText(soFar, colors);
        while (!stepwise.convert(5)) {
        }
        ASSERT_EQ(stepwise.segments(), grown) << "in steps, at " << length;
    }
    // The long pieces are plain blocks of at most 16 characters.
    qsizetype plain = 0;
    for (const QVariant& segment : growing.segments()) {
        if (segment.toMap().value("kind") == "plain") {
            ++plain;
            EXPECT_LE(segment.toMap().value("text").toString().size(), 16);
        }
    }
    EXPECT_GE(plain, 10);
}

// Streaming a long answer: the work of an update (the characters converted
// again) does not grow with the answer, whatever the answer holds; neither
// does the work of a step through a long stored text.
TEST(GrowingMarkdown, TheWorkOfAnUpdateDoesNotGrowWithTheText) {
    // At most a piece of markdown, a plain block and the new chunk.
    const qsizetype mostPerUpdate = 8000 + 2000 + 200;
    const QString paragraphs = QStringLiteral("A sentence of a paragraph that goes on. ").repeated(8) + "\n\n";
    const struct {
        const char* name;
        QString text;
    } answers[] = {
        {"paragraphs", paragraphs.repeated(1000)},
        {"one code block", "```\n" + QStringLiteral("    let value = compute(value) + 1;\n").repeated(8000)},
        {"one unbroken line", QString(300000, u'x')},
        {"one paragraph of words", QStringLiteral("word ").repeated(60000)},
    };
    const qsizetype chunk = 200;
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        GrowingMarkdown growing;
        qsizetype most = 0;
        for (qsizetype length = chunk; length < answer.text.size() + chunk; length += chunk) {
            const qsizetype before = growing.convertedChars();
            growing.segments(answer.text.left(length), colors);
            most = std::max(most, growing.convertedChars() - before);
        }
        EXPECT_LE(most, mostPerUpdate);

        GrowingMarkdown stored;
        stored.setText(answer.text, colors);
        qsizetype mostInAStep = 0;
        for (bool done = false; !done;) {
            const qsizetype before = stored.convertedChars();
            done = stored.convert(6000);
            mostInAStep = std::max(mostInAStep, stored.convertedChars() - before);
        }
        EXPECT_LE(mostInAStep, 6000 + 8000);
        EXPECT_EQ(stored.segments(), growing.segments());
    }
}

TEST(PlainBlocks, EndAtALineBreakElseASpaceElseTheLimit) {
    struct Case {
        const char* name;
        QString text;
        bool complete;
        qsizetype end;
    };
    const Case cases[] = {
        {"short and complete", "abc", true, 3},
        {"short and still growing", "abc", false, -1},
        {"after the last line break", "ab\ncd\nefgh", false, 6},
        {"after the last space", "ab cd efgh", false, 6},
        {"at the limit", "abcdefghij", true, 8},
        {"never inside a character", QString(7, u'a') + "😀b", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainBlockEnd(c.text, 0, 8, c.complete), c.end);
    }
    EXPECT_EQ(plainSegment(u"line\n").value("text"), "line");
    EXPECT_EQ(plainSegment(u"line\n").value("kind"), "plain");
}

// The cuts that make it fast: where they go, and where they must not.
TEST(MarkdownCuts, CutOnlyBeforeANewTopLevelBlock) {
    struct Case {
        const char* name;
        const char* markdown;
        QList<qsizetype> cuts;
    };
    const Case cases[] = {
        {"paragraphs", "a\n\nb\n\nc\n", {3, 6}},
        {"a list marker or quote may continue", "- a\n\n- b\n\n> c\n\n1. d\n\ne\n", {21}},
        {"not inside a fence", "```\n\nx\n```\n\ny\n", {12}},
        {"an indented line belongs to the block before", "- a\n\n  b\n\nc\n", {10}},
        {"no blank line, no cut", "a\nb\n", {}},
        {"the last line is not yet complete", "a\n\nb", {}},
        {"in doubt after a list item's fence", "- a\n  ```\nb\n  ```\n\nc\n", {}},
        {"a reference definition refuses every cut", "a\n\n[x]: /y\n\nb\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkdownCuts cuts(1);
        cuts.scan(QString::fromUtf8(c.markdown));
        EXPECT_EQ(cuts.positions(), c.cuts);
    }
}

TEST(MarkdownCuts, PiecesAreAtLeastTheMinimumLong) {
    QString markdown;
    for (int i = 0; i < 40; ++i) {
        markdown += QStringLiteral("Paragraph %1 with some words in it.\n\n").arg(i, 2, 10, QLatin1Char('0'));
    }
    MarkdownCuts cuts(200);
    cuts.scan(markdown);
    ASSERT_FALSE(cuts.positions().isEmpty());
    qsizetype previous = 0;
    for (const qsizetype cut : cuts.positions()) {
        EXPECT_GE(cut - previous, 200);
        EXPECT_LT(cut - previous, 200 + 40);
        previous = cut;
    }
}

}  // namespace
