#pragma once
// The segments of a markdown text that grows, such as an answer while it
// streams (see markdownSegments): the text is cut into pieces (see
// markdown_cuts.hpp), the pieces before the last cut are converted once and
// kept, and only the last piece is converted again. Any other change of the
// text, or of the colours, starts over. The segments of a text are the same
// however it grew: those of the text cut into its pieces, each converted
// alone, one after another.
//   GrowingMarkdown answer;
//   answer.segments("# Title\n\nFirst", colors);
//   answer.segments("# Title\n\nFirst paragraph.\n\nSecond", colors);  // converts only the end

#include <QString>
#include <QVariantList>

#include "core/presentation/markdown_cuts.hpp"
#include "core/presentation/markdown_text.hpp"

class GrowingMarkdown {
public:
    explicit GrowingMarkdown(qsizetype minPieceChars = MarkdownCuts::defaultMinPieceChars)
        : minPieceChars_(minPieceChars), cuts_(minPieceChars) {}

    QVariantList segments(const QString& markdown, const MarkdownColors& colors);

private:
    bool continues(const QString& markdown, const MarkdownColors& colors) const;

    qsizetype minPieceChars_;
    QString markdown_;
    MarkdownColors colors_;
    MarkdownCuts cuts_;
    QVariantList finished_;       // the segments of the pieces before finishedUpTo_
    qsizetype finishedUpTo_ = 0;  // the last cut converted
};
