// A markdown text that grows converts only its end, and reads the same as
// the whole text converted at once.

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/presentation/growing_markdown.hpp"
#include "core/presentation/markdown_cuts.hpp"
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
        GrowingMarkdown growing(1);
        for (qsizetype length = 1; length <= markdown.size(); ++length) {
            const QString soFar = markdown.left(length);
            const QVariantList grown = growing.segments(soFar, colors);
            ASSERT_EQ(grown, GrowingMarkdown(1).segments(soFar, colors)) << "grown to " << length;
            ASSERT_EQ(joined(grown), joined(markdownSegments(soFar, colors))) << "grown to " << length;
        }
    }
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
