#include "core/presentation/growing_markdown.hpp"

bool GrowingMarkdown::continues(const QString& markdown, const MarkdownColors& colors) const {
    const qsizetype scanned = cuts_.scanned();
    return colors.text == colors_.text && colors.codeGround == colors_.codeGround && markdown.size() >= scanned &&
           QStringView(markdown).first(scanned) == QStringView(markdown_).first(scanned);
}

QVariantList GrowingMarkdown::segments(const QString& markdown, const MarkdownColors& colors) {
    if (!continues(markdown, colors)) {
        *this = GrowingMarkdown(minPieceChars_);
        colors_ = colors;
    }
    markdown_ = markdown;
    cuts_.scan(markdown);
    const QStringView unfinishedLine = QStringView(markdown).sliced(cuts_.scanned());
    if (cuts_.refused() || cuts_.mayDefineReference(unfinishedLine)) {
        return markdownSegments(markdown, colors);
    }
    for (const qsizetype cut : cuts_.positions()) {
        if (cut > finishedUpTo_) {
            finished_ += markdownSegments(markdown.sliced(finishedUpTo_, cut - finishedUpTo_), colors);
            finishedUpTo_ = cut;
        }
    }
    return finished_ + markdownSegments(markdown.sliced(finishedUpTo_), colors);
}
