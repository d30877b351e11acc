#pragma once
// The segments of a markdown text (see markdown_text.hpp) as a list model for
// a view (MarkdownDocument { markdown: ... }): rows keyed by position with the
// roles kind, html and text. The text is converted a step at a time
// (growing_markdown.hpp): a short text at once, a long one over several
// turns of the event loop, a step's worth of rows each, so that neither its
// conversion nor the layout of its rows holds the window for longer than a
// frame. When the text grows (a streamed answer) only its end is converted
// again and only the segments that changed are updated, so the view keeps
// the others and lays out only the end again.

#include <QColor>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/growing_markdown.hpp"
#include "core/presentation/keyed_list_model.hpp"

struct MarkdownSegmentRow {
    Q_GADGET

public:
    enum class Role { key = Qt::UserRole, kind, html, text };
    Q_ENUM(Role)

    QString id;  // the segment's position ("id" is QML's own, so QML reads it as key)
    // "text" or "quote" with its html, or "code" or "plain" with its text
    // (markdown_text.hpp).
    QString kind;
    QString html;
    QString text;

    QVariant data(Role role) const;
    bool operator==(const MarkdownSegmentRow&) const = default;
};

class MarkdownDocument : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY markdownChanged)
    Q_PROPERTY(QColor codeGround READ codeGround WRITE setCodeGround NOTIFY markdownChanged)
    // Block quotes as segments of their own ("quote"), for a bar at their side.
    Q_PROPERTY(bool quoteBars READ quoteBars WRITE setQuoteBars NOTIFY markdownChanged)
    // Every line break of the text shows as one (withKeptLineBreaks).
    Q_PROPERTY(bool keepLineBreaks READ keepLineBreaks WRITE setKeepLineBreaks NOTIFY markdownChanged)
    // The distance of two lines of prose in units of the font's height.
    Q_PROPERTY(qreal lineHeightFactor READ lineHeightFactor CONSTANT)
    // Whether every segment of the text is shown.
    Q_PROPERTY(bool complete READ complete NOTIFY completeChanged)

public:
    // The characters converted (and so laid out by the view) in one step.
    static constexpr qsizetype charsPerStep = 4000;

    explicit MarkdownDocument(QObject* parent = nullptr, MarkdownLimits limits = {});

    QString markdown() const { return markdown_; }
    QColor textColor() const { return colors_.text; }
    QColor codeGround() const { return colors_.codeGround; }
    bool quoteBars() const { return colors_.quoteBars; }
    bool keepLineBreaks() const { return keepLineBreaks_; }
    static qreal lineHeightFactor() { return markdownLineHeightPercent / 100.0; }
    bool complete() const { return complete_; }
    void setMarkdown(const QString& markdown);
    void setTextColor(const QColor& color);
    void setCodeGround(const QColor& color);
    void setQuoteBars(bool bars);
    void setKeepLineBreaks(bool keep);

    // The characters converted so far (see GrowingMarkdown::convertedChars).
    qsizetype convertedChars() const { return converted_.convertedChars(); }

signals:
    void markdownChanged();
    void completeChanged();

private:
    void refresh();
    void step();

    QString markdown_;
    MarkdownColors colors_;
    bool keepLineBreaks_ = false;
    GrowingMarkdown converted_;
    QTimer nextStep_;
    bool complete_ = true;
    KeyedRows<MarkdownSegmentRow> rows_{*this};
};
