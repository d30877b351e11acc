#include "core/presentation/markdown_text.hpp"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVariantMap>

namespace {

constexpr int bodyPixelSize = 15;
constexpr int codePixelSize = 14;
constexpr int headingTopMargin = 8;
constexpr int headingBottomMargin = 4;
constexpr double letterSpacing = 0.2;
const QStringList monospaceFamilies{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")};

struct HeadingStyle {
    int pixelSize;
    QFont::Weight weight;
};

HeadingStyle headingStyle(int level) {
    switch (level) {
    case 1:
        return {24, QFont::Bold};
    case 2:
        return {20, QFont::Bold};
    default:
        return {18, QFont::DemiBold};
    }
}

// Fenced and indented code blocks alike carry a language (maybe empty).
bool isCodeBlock(const QTextBlock& block) {
    return block.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage);
}

bool isQuote(const QTextBlock& block) { return block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0; }

// Removes every image; their object characters carry no text worth keeping.
void dropImages(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat()) {
                QTextCursor cursor(&document);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                it = block.begin();  // the block's fragments changed
                if (it.atEnd()) {
                    break;
                }
            }
        }
    }
}

QTextCharFormat styledCharFormat(QTextCharFormat format, int headingLevel, const MarkdownColors& colors) {
    format.setForeground(colors.text);
    format.setAnchor(false);
    format.setAnchorHref({});
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(letterSpacing);
    if (format.fontFixedPitch()) {
        format.setFontFamilies(monospaceFamilies);
        format.clearProperty(QTextFormat::FontPointSize);
        format.clearProperty(QTextFormat::FontSizeAdjustment);
        format.setProperty(QTextFormat::FontPixelSize, codePixelSize);
        format.setBackground(colors.codeGround);
        return format;
    }
    const HeadingStyle heading = headingLevel > 0 ? headingStyle(headingLevel) : HeadingStyle{bodyPixelSize, QFont::Normal};
    format.clearProperty(QTextFormat::FontSizeAdjustment);
    format.setProperty(QTextFormat::FontPixelSize, heading.pixelSize);
    if (headingLevel > 0) {
        format.setFontWeight(heading.weight);
    }
    return format;
}

void styleTextBlock(QTextDocument& document, const QTextBlock& block, const MarkdownColors& colors) {
    QTextCursor cursor(&document);
    cursor.setPosition(block.position());
    QTextBlockFormat blockFormat = block.blockFormat();
    blockFormat.setLineHeight(markdownLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    if (isQuote(block)) {
        blockFormat.setLeftMargin(12);
    }
    if (blockFormat.headingLevel() > 0) {
        blockFormat.setTopMargin(headingTopMargin);
        blockFormat.setBottomMargin(headingBottomMargin);
    }
    cursor.setBlockFormat(blockFormat);
    const int headingLevel = blockFormat.headingLevel();
    const bool quote = isQuote(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        QTextCursor range(&document);
        range.setPosition(fragment.position());
        range.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        QTextCharFormat format = styledCharFormat(fragment.charFormat(), headingLevel, colors);
        if (quote) {
            format.setFontItalic(true);
        }
        range.setCharFormat(format);
    }
}

void setBlockMargin(const QTextBlock& block, void (QTextBlockFormat::*setMargin)(qreal)) {
    QTextBlockFormat format = block.blockFormat();
    (format.*setMargin)(0);
    QTextCursor(block).setBlockFormat(format);
}

// The HTML of the blocks from..to, as a document of their own. The HTML of
// the fragment would not do: read back, its first block is merged into the
// reader's empty first block and shows without its spacing. A fragment put
// into a document of its own has the same flaw, mended here: its first
// block takes the source block's format again, or, where the fragment begins
// with an empty block in front of a list or table, that block takes no room.
QString segmentHtml(QTextDocument& document, int from, int to) {
    QTextCursor selection(&document);
    selection.setPosition(from);
    selection.setPosition(to, QTextCursor::KeepAnchor);
    QTextDocument segment;
    QTextCursor(&segment).insertFragment(QTextDocumentFragment(selection));
    const QTextBlock source = document.findBlock(from);
    const QTextBlock first = segment.begin();
    if (first.text().isEmpty() && !source.text().isEmpty()) {
        QTextBlockFormat noRoom;
        noRoom.setLineHeight(0, QTextBlockFormat::FixedHeight);
        QTextCursor(first).setBlockFormat(noRoom);
        QTextCharFormat tiny;
        tiny.setProperty(QTextFormat::FontPixelSize, 1);
        QTextCursor(first).setBlockCharFormat(tiny);
    } else {
        QTextCursor(first).setBlockFormat(source.blockFormat());
    }
    // The view spaces its segments itself; margins at the outer edges would
    // only pad a bubble unevenly.
    setBlockMargin(segment.begin(), &QTextBlockFormat::setTopMargin);
    setBlockMargin(segment.lastBlock(), &QTextBlockFormat::setBottomMargin);
    // The body's style would name the segment document's default font, over
    // the font the view gives the text.
    static const QRegularExpression bodyStyle(QStringLiteral("<body style=\"[^\"]*\">"));
    return segment.toHtml().replace(bodyStyle, QStringLiteral("<body>"));
}

QVariantMap textSegment(QTextDocument& document, int from, int to, bool quote) {
    return {{QStringLiteral("kind"), quote ? QStringLiteral("quote") : QStringLiteral("text")},
            {QStringLiteral("html"), segmentHtml(document, from, to)}};
}

QVariantMap codeSegment(const QStringList& lines) {
    return {{QStringLiteral("kind"), QStringLiteral("code")}, {QStringLiteral("text"), lines.join(u'\n')}};
}

}  // namespace

QVariantList markdownSegments(const QString& markdown, const MarkdownColors& colors) {
    QTextDocument document;
    if (markdown.trimmed().isEmpty()) {
        return {};
    }
    document.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                   QTextDocument::MarkdownNoHTML));
    dropImages(document);

    QVariantList segments;
    int textStart = -1;
    bool textIsQuote = false;
    QStringList codeLines;
    // An empty block (the one a document always has, when the text begins
    // with code or holds nothing but an empty fence) shows nothing.
    auto closeText = [&](int end) {
        if (textStart >= 0 && end > textStart) {
            segments.append(textSegment(document, textStart, end, textIsQuote));
        }
        textStart = -1;
    };
    auto closeCode = [&] {
        if (!codeLines.isEmpty()) {
            segments.append(codeSegment(codeLines));
            codeLines.clear();
        }
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (isCodeBlock(block)) {
            closeText(block.position() - 1);
            codeLines.append(block.text());
            continue;
        }
        closeCode();
        styleTextBlock(document, block, colors);
        const bool quote = colors.quoteBars && isQuote(block);
        if (textStart >= 0 && quote != textIsQuote) {
            closeText(block.position() - 1);
        }
        if (textStart < 0) {
            textStart = block.position();
            textIsQuote = quote;
        }
    }
    closeCode();
    closeText(document.characterCount() - 1);
    return segments;
}
