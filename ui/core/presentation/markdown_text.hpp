#pragma once
// Markdown shown safely. The text is read with Qt's Markdown reader with raw
// HTML switched off, so tags stay visible text; images are dropped and links
// lose their targets, so nothing shown can fetch or open anything. The
// result is a list of segments for a view to lay out one after another:
//   {kind: "text", html}        rich text of paragraphs, headings, lists, quotes
//   {kind: "code", text}        the plain text of one code block (the reader
//                               keeps no border between two code blocks that
//                               follow each other directly; they share a box)
// Colours come from the caller (the theme), so the same text reads in both
// themes and on the user's accent-coloured bubble.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct MarkdownColors {
    QColor text;
    QColor codeGround;  // ground of inline code
};

QVariantList markdownSegments(const QString& markdown, const MarkdownColors& colors);

class Markdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Markdown(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QVariantList segments(const QString& markdown, const QColor& text, const QColor& codeGround) const {
        return markdownSegments(markdown, {text, codeGround});
    }
};
