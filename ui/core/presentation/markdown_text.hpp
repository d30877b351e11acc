#pragma once
// Markdown shown safely. The text is read with Qt's Markdown reader with raw
// HTML switched off, so tags stay visible text; images are dropped and links
// lose their targets, so nothing shown can fetch or open anything. The
// result is a list of segments for a view to lay out one after another:
//   {kind: "text", html}        rich text of the paragraphs, headings, lists
//                               and quotes between two code blocks
//   {kind: "code", text}        the plain text of one code block (the reader
//                               keeps no border between two code blocks that
//                               follow each other directly; they share a box)
//   {kind: "quote", html}       rich text of block quotes that follow each
//                               other, apart from the prose when the view
//                               draws a bar at their side (quoteBars)
// Colours come from the caller (the theme), so the same text reads in both
// themes and on the user's accent-coloured bubble. This converts the text as
// one document; views show it through MarkdownDocument, which cuts a long
// text into pieces (growing_markdown.hpp).

#include <QColor>
#include <QString>
#include <QVariantList>

// Lines of prose stand this many times their font's height apart; the text
// layout puts the whole extra space below each line.
constexpr int markdownLineHeightPercent = 160;

struct MarkdownColors {
    QColor text;
    QColor codeGround;  // ground of inline code
    // Block quotes as segments of their own, for a bar at their side;
    // otherwise they stay in the prose, indented and in italics.
    bool quoteBars = false;

    bool operator==(const MarkdownColors&) const = default;
};

QVariantList markdownSegments(const QString& markdown, const MarkdownColors& colors);
