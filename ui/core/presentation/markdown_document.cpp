/*
 * Feeds a markdown text to an incremental converter and mirrors the resulting segments as list
 * rows. A setter that sees a real change goes through refresh(), which hands over the whole source
 * with the current colours and runs the first step at once. While text remains, a step arms the
 * timer for the next one, so the rows of a long text fill in over several turns.
 */
#include "core/presentation/markdown_document.hpp"

#include <QVariantMap>

#include "core/presentation/kept_line_breaks.hpp"

QVariant MarkdownSegmentRow::data(Role role) const {
    switch (role) {
    case Role::key:
        return id;
    case Role::kind:
        return kind;
    case Role::html:
        return html;
    case Role::text:
        return text;
    }
    return {};
}

MarkdownDocument::MarkdownDocument(QObject* parent, MarkdownLimits limits)
    : KeyedListModel(parent), converted_(limits) {
    // The next step waits for the events and frames due before it.
    nextStep_.setSingleShot(true);
    nextStep_.setInterval(0);
    connect(&nextStep_, &QTimer::timeout, this, &MarkdownDocument::step);
}

void MarkdownDocument::setMarkdown(const QString& markdown) {
    if (markdown != markdown_) {
        markdown_ = markdown;
        refresh();
    }
}

void MarkdownDocument::setTextColor(const QColor& color) {
    if (color != colors_.text) {
        colors_.text = color;
        refresh();
    }
}

void MarkdownDocument::setCodeGround(const QColor& color) {
    if (color != colors_.codeGround) {
        colors_.codeGround = color;
        refresh();
    }
}

void MarkdownDocument::setQuoteBars(bool bars) {
    if (bars != colors_.quoteBars) {
        colors_.quoteBars = bars;
        refresh();
    }
}

void MarkdownDocument::setKeepLineBreaks(bool keep) {
    if (keep != keepLineBreaks_) {
        keepLineBreaks_ = keep;
        refresh();
    }
}

void MarkdownDocument::refresh() {
    converted_.setText(keepLineBreaks_ ? withKeptLineBreaks(markdown_) : markdown_, colors_);
    // Runs before the signal, so its handlers already find the first rows of the new text.
    step();
    emit markdownChanged();
}

void MarkdownDocument::step() {
    const bool done = converted_.convert(charsPerStep);
    const QVariantList segments = converted_.segments();
    std::vector<MarkdownSegmentRow> rows;
    rows.reserve(segments.size());
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QVariantMap segment = segments[i].toMap();
        // An entry the segment lacks reads as an empty string, as html does for code.
        rows.push_back({QString::number(i), segment.value(QStringLiteral("kind")).toString(),
                        segment.value(QStringLiteral("html")).toString(),
                        segment.value(QStringLiteral("text")).toString()});
    }
    rows_.set(std::move(rows));
    // A refresh can finish the text while a step is still pending from before; that step is
    // cancelled.
    if (done) {
        nextStep_.stop();
    } else if (!nextStep_.isActive()) {
        nextStep_.start();
    }
    // complete_ starts true, so a text finished in its first step emits nothing; a longer one
    // reports false, then true.
    if (done != complete_) {
        complete_ = done;
        emit completeChanged();
    }
}
