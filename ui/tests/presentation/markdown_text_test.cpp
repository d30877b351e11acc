// Markdown is shown without images, raw HTML or live links.

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "core/presentation/markdown_document.hpp"
#include "core/presentation/markdown_text.hpp"
#include "qt_gtest_printers.hpp"

namespace {

// Markdown is turned into segments, each a map with a kind and its html or text, and the tests
// look at them in two ways. Searching the raw HTML shows what must not be in it, while reading it
// back through a QTextDocument shows the text and spacing a view would get. The last test hands a
// MarkdownDocument longer and longer versions of one text and counts the model's signals. The
// shared colors leave quote bars off, so a test that wants them sets the flag on a copy.
const MarkdownColors colors{QColor(QStringLiteral("#0F172A")), QColor(QStringLiteral("#F1F5F9"))};

QString allHtml(const QVariantList& segments) {
    QString html;
    for (const QVariant& segment : segments) {
        // A segment without an html value adds nothing, since a missing value reads as an empty
        // string.
        html += segment.toMap().value(QStringLiteral("html")).toString();
    }
    return html;
}

}  // namespace

TEST(MarkdownText, ShowsNothingThatCouldFetchOrOpen) {
    struct Case {
        const char* name;
        const char* markdown;
        const char* absent;   // must not appear in the HTML
        const char* present;  // must appear
    };
    // Raw tags are expected in escaped form, so that they show as typed instead of taking effect.
    // A link keeps its label or address as text but must carry no href.
    const Case cases[] = {
        {"remote image", "See ![cat](https://example.com/cat.png) here", "<img", "See"},
        {"local image", "![x](file:///etc/passwd)", "<img", ""},
        {"raw html tag", "<img src=\"https://example.com/x.png\"> and <b>bold</b>", "<img", "&lt;b&gt;bold&lt;/b&gt;"},
        {"script", "<script>alert(1)</script>", "<script", "&lt;script&gt;"},
        {"link", "[docs](https://example.com/docs)", "href", "docs"},
        {"autolink", "<https://example.com>", "href", "example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = allHtml(markdownSegments(QString::fromUtf8(c.markdown), colors));
        EXPECT_FALSE(html.contains(QString::fromUtf8(c.absent), Qt::CaseInsensitive)) << html.toStdString();
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.present))) << html.toStdString();
        // Dropping the image tag is not enough: the address must not survive elsewhere in the HTML
        // either. This matters for the first case, the one that holds this address.
        EXPECT_FALSE(html.contains(QStringLiteral("https://example.com/cat.png"))) << html.toStdString();
    }
}

TEST(MarkdownText, CodeBlocksBecomeTheirOwnSegments) {
    const QVariantList segments = markdownSegments(
        QStringLiteral("Intro with `code`\n\n```cpp\nint main() {\n    return 0;\n}\n```\n\nAfter.\n"), colors);
    // The inline code in the first paragraph stays in its prose; only the fenced block splits the
    // text, giving prose, code, prose.
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[0].toMap()[QStringLiteral("kind")], QStringLiteral("text"));
    EXPECT_TRUE(segments[0].toMap()[QStringLiteral("html")].toString().contains(QStringLiteral("code")));
    EXPECT_EQ(segments[1].toMap()[QStringLiteral("kind")], QStringLiteral("code"));
    // The fences, the language word and the last line break are not part of the code's text, while
    // the indentation inside it is kept.
    EXPECT_EQ(segments[1].toMap()[QStringLiteral("text")], QStringLiteral("int main() {\n    return 0;\n}"));
    EXPECT_TRUE(segments[2].toMap()[QStringLiteral("html")].toString().contains(QStringLiteral("After.")));
    EXPECT_FALSE(segments[2].toMap()[QStringLiteral("html")].toString().contains(QStringLiteral("Intro")));
}

// Read back as the message view reads it, every block with text keeps the
// spacing the conversion gave it: the first of a message, the first after a
// code block, a quote, a list and a table alike. The empty block a fragment
// puts in front of a list takes no room. (The reader's own empty paragraphs
// around a table are left as they are.)
TEST(MarkdownText, EveryBlockOfASegmentKeepsItsSpacingWhenReadBack) {
    struct Case {
        const char* markdown;
        bool emptyBlocksTakeNoRoom;
    };
    const Case cases[] = {
        {"First paragraph\nstill the first.\n\nSecond.", true},
        {"# Heading first\n\nBody.", true},
        {"Intro.\n\n```\nx\n```\n\nAfter the code.\n\nMore.", true},
        {"Intro.\n\n```\nx\n```\n\n> quoted after the code\n\nMore.", true},
        {"Intro.\n\n```\nx\n```\n\n- one\n- two\n\nMore.", true},
        {"Intro.\n\n```\nx\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nMore.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        for (const QVariant& segment : markdownSegments(QString::fromUtf8(c.markdown), colors)) {
            if (segment.toMap()[QStringLiteral("kind")] != QStringLiteral("text")) {
                continue;
            }
            const QString html = segment.toMap()[QStringLiteral("html")].toString();
            // The body tag must be bare. Qt's own HTML export writes the document's font as a
            // style on it, and that would override the font of the view.
            EXPECT_TRUE(html.contains(QStringLiteral("<body>"))) << "the view's font must hold";
            QTextDocument shown;
            shown.setHtml(html);
            // Walking block by block also reaches list items and table cells, so their spacing is
            // checked like that of paragraphs.
            for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
                SCOPED_TRACE(block.text().toStdString());
                const QTextBlockFormat format = block.blockFormat();
                if (!block.text().isEmpty()) {
                    EXPECT_EQ(format.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
                    // For a proportional height the number is a percentage: 160 means 1.6 times
                    // the normal line height.
                    EXPECT_EQ(format.lineHeight(), 160);
                } else if (c.emptyBlocksTakeNoRoom) {
                    // A fixed height of 0 makes the line exactly zero high. With a proportional
                    // height an empty block would still show as a gap.
                    EXPECT_EQ(format.lineHeightType(), int(QTextBlockFormat::FixedHeight));
                    EXPECT_EQ(format.lineHeight(), 0);
                }
            }
        }
    }
}

// Where the view draws a bar at a quote's side, the quotes that follow each
// other are a segment of their own; elsewhere they stay in the prose.
TEST(MarkdownText, QuotesStandApartOnlyForABar) {
    // The line with a lone ">" continues the quote, so the first two quoted paragraphs form one
    // quote. "After" separates the last one, which must therefore become a second quote segment.
    const QString markdown = QStringLiteral("Intro\n\n> First quoted\n>\n> Second quoted\n\nAfter\n\n> Last\n");
    const auto kindsAndTexts = [](const QVariantList& segments) {
        std::vector<std::pair<QString, QString>> found;
        for (const QVariant& segment : segments) {
            QTextDocument read;
            read.setHtml(segment.toMap().value(QStringLiteral("html")).toString());
            found.emplace_back(segment.toMap().value(QStringLiteral("kind")).toString(), read.toPlainText());
        }
        return found;
    };
    // Only the flag differs between the two conversions, so any difference in the segments comes
    // from it.
    MarkdownColors barred = colors;
    barred.quoteBars = true;
    const std::vector<std::pair<QString, QString>> apart{{"text", "Intro"},
                                                         {"quote", "First quoted\nSecond quoted"},
                                                         {"text", "After"},
                                                         {"quote", "Last"}};
    EXPECT_EQ(kindsAndTexts(markdownSegments(markdown, barred)), apart);
    // Without bars the quotes do not split the prose: five blocks make a single text segment with
    // one line for each.
    const std::vector<std::pair<QString, QString>> inline_{{"text", "Intro\nFirst quoted\nSecond quoted\nAfter\nLast"}};
    EXPECT_EQ(kindsAndTexts(markdownSegments(markdown, colors)), inline_);
}

TEST(MarkdownText, IndentedCodeIsCodeToo) {
    const QVariantList segments = markdownSegments(QStringLiteral("Run:\n\n    make all\n\nDone.\n"), colors);
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[1].toMap()[QStringLiteral("kind")], QStringLiteral("code"));
    // The four spaces only mark the line as code, so they are not part of its text.
    EXPECT_EQ(segments[1].toMap()[QStringLiteral("text")], QStringLiteral("make all"));
}

TEST(MarkdownText, EmptyTextHasNoSegments) {
    EXPECT_TRUE(markdownSegments(QString(), colors).isEmpty());
    // Text of nothing but whitespace gives no segment at all, rather than one with empty content.
    EXPECT_TRUE(markdownSegments(QStringLiteral(" \n "), colors).isEmpty());
}

TEST(MarkdownDocument, GrowingTextUpdatesOnlyTheLastSegment) {
    MarkdownDocument document;
    document.setMarkdown(QStringLiteral("First paragraph.\n\n```\ncode\n```\n\nThe answer so"));
    ASSERT_EQ(document.count(), 3);  // text, code, the growing text
    // The spies are created after the first text is set, so the three rows it inserted are not
    // counted.
    QSignalSpy inserted(&document, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&document, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&document, &QAbstractItemModel::modelReset);

    document.setMarkdown(QStringLiteral("First paragraph.\n\n```\ncode\n```\n\nThe answer so far"));
    // No events are processed after setMarkdown, so a text this short has to be converted within
    // the call. The first two segments are unchanged, which leaves row 2 as the only one reported.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
    // The fence is still open, yet what follows it already counts as code and becomes a fourth
    // row. That is the one insertion expected, and the earlier rows must stay in place without a
    // reset.
    document.setMarkdown(QStringLiteral("First paragraph.\n\n```\ncode\n```\n\nThe answer so far.\n\n```\nmore"));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(resets.count(), 0);
}
