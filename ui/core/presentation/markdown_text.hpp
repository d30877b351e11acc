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
// Colours come from the caller (the theme), so the same text reads in both
// themes and on the user's accent-coloured bubble.

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"

struct MarkdownColors {
    QColor text;
    QColor codeGround;  // ground of inline code
};

QVariantList markdownSegments(const QString& markdown, const MarkdownColors& colors);

// The segments as a list model for a view (MarkdownDocument { markdown: ... }):
// rows keyed by position with the roles kind, html and text. When the text
// grows (a streamed answer), only the segments that changed are updated, so
// the view keeps the others as they are.
class MarkdownDocument : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY markdownChanged)
    Q_PROPERTY(QColor codeGround READ codeGround WRITE setCodeGround NOTIFY markdownChanged)

public:
    explicit MarkdownDocument(QObject* parent = nullptr);

    QString markdown() const { return markdown_; }
    QColor textColor() const { return colors_.text; }
    QColor codeGround() const { return colors_.codeGround; }
    void setMarkdown(const QString& markdown);
    void setTextColor(const QColor& color);
    void setCodeGround(const QColor& color);

signals:
    void markdownChanged();

private:
    void refresh();

    QString markdown_;
    MarkdownColors colors_;
};
