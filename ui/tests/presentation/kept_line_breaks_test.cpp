// A user's own text keeps its line breaks when shown as markdown.

#include <QTextDocument>
#include <gtest/gtest.h>

#include "core/presentation/kept_line_breaks.hpp"
#include "core/presentation/markdown_text.hpp"
#include "qt_gtest_printers.hpp"

namespace {

// Typed text goes through withKeptLineBreaks and then markdownSegments, and each segment is read
// back as plain text, so the tests compare what a reader sees instead of HTML. The second test
// leaves the first step out and finds the lines joined, which shows that the kept breaks come from
// that step and not from markdown itself.
const MarkdownColors colors{QColor(QStringLiteral("#0F172A")), QColor(QStringLiteral("#F1F5F9"))};

// The text a segment's HTML shows, a line break as "\n".
QString shownText(const QVariantMap& segment) {
    if (segment.value(QStringLiteral("kind")) == QStringLiteral("code")) {
        return segment.value(QStringLiteral("text")).toString();
    }
    QTextDocument document;
    document.setHtml(segment.value(QStringLiteral("html")).toString());
    // A paragraph boundary reads as a single "\n" here, just like a line break inside a paragraph.
    // That is why "first\n\nsecond\nthird" is expected as "first\nsecond\nthird".
    return document.toPlainText().replace(QChar::LineSeparator, u'\n');
}

}  // namespace

TEST(KeptLineBreaks, EachLineOfTextShowsOnALineOfItsOwn) {
    struct Case {
        const char* name;
        const char* typed;
        QStringList shown;  // the text of each segment
    };
    const Case cases[] = {
        {"two lines", "line one\nline two", {"line one\nline two"}},
        {"paragraphs stay apart", "first\n\nsecond\nthird", {"first\nsecond\nthird"}},
        {"a list item's lines", "- a\n  b\n- c", {"a\nb\nc"}},
        {"code keeps its text", "look:\n```\nx = 1\ny = 2\n```\nok", {"look:", "x = 1\ny = 2", "ok"}},
        {"a line break at the end", "done\n", {"done"}},
    };
    for (const Case& c : cases) {
        QStringList shown;
        for (const QVariant& segment : markdownSegments(withKeptLineBreaks(QString::fromUtf8(c.typed)), colors)) {
            // Trimming leaves only breaks between lines to compare, so "done\n" is expected as
            // "done".
            shown.append(shownText(segment.toMap()).trimmed());
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(KeptLineBreaks, MarkdownAloneJoinsTheLines) {
    const QVariantList segments = markdownSegments(QStringLiteral("line one\nline two"), colors);
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(shownText(segments[0].toMap()).trimmed(), QStringLiteral("line one line two"));
}
