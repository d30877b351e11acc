#pragma once
// The segments of a markdown text (see markdown_text.hpp) as a list model for
// a view (MarkdownDocument { markdown: ... }): rows keyed by position with the
// roles kind, html and text. A long text is cut into pieces; when the text
// grows (a streamed answer) only its last piece is converted again
// (growing_markdown.hpp) and only the segments that changed are updated, so
// the view keeps the others and lays out only the end again.

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/growing_markdown.hpp"
#include "core/presentation/keyed_list_model.hpp"

class MarkdownDocument : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY markdownChanged)
    Q_PROPERTY(QColor codeGround READ codeGround WRITE setCodeGround NOTIFY markdownChanged)
    // Every line break of the text shows as one (withKeptLineBreaks).
    Q_PROPERTY(bool keepLineBreaks READ keepLineBreaks WRITE setKeepLineBreaks NOTIFY markdownChanged)
    // The distance of two lines of prose in units of the font's height.
    Q_PROPERTY(qreal lineHeightFactor READ lineHeightFactor CONSTANT)

public:
    explicit MarkdownDocument(QObject* parent = nullptr);

    QString markdown() const { return markdown_; }
    QColor textColor() const { return colors_.text; }
    QColor codeGround() const { return colors_.codeGround; }
    bool keepLineBreaks() const { return keepLineBreaks_; }
    static qreal lineHeightFactor() { return markdownLineHeightPercent / 100.0; }
    void setMarkdown(const QString& markdown);
    void setTextColor(const QColor& color);
    void setCodeGround(const QColor& color);
    void setKeepLineBreaks(bool keep);

signals:
    void markdownChanged();

private:
    void refresh();

    QString markdown_;
    MarkdownColors colors_;
    bool keepLineBreaks_ = false;
    GrowingMarkdown converted_;
};
