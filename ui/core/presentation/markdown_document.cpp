#include "core/presentation/markdown_document.hpp"

#include <QVariantMap>

#include "core/presentation/kept_line_breaks.hpp"

MarkdownDocument::MarkdownDocument(QObject* parent) : KeyedListModel({"kind", "html", "text"}, parent) {}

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

void MarkdownDocument::setKeepLineBreaks(bool keep) {
    if (keep != keepLineBreaks_) {
        keepLineBreaks_ = keep;
        refresh();
    }
}

void MarkdownDocument::refresh() {
    const QVariantList segments =
        converted_.segments(keepLineBreaks_ ? withKeptLineBreaks(markdown_) : markdown_, colors_);
    std::vector<KeyedRow> rows;
    rows.reserve(segments.size());
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QVariantMap segment = segments[i].toMap();
        rows.push_back({QString::number(i),
                        {segment.value(QStringLiteral("kind")), segment.value(QStringLiteral("html")),
                         segment.value(QStringLiteral("text"))}});
    }
    setRows(std::move(rows));
    emit markdownChanged();
}
