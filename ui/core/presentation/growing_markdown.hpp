#pragma once
// The segments of a markdown text (see markdownSegments), converted a piece
// at a time, so that no text, however long, is converted or laid out in one
// go, and a text that grows (an answer as it streams) converts only its end.
//
// The text is cut into pieces (see markdown_cuts.hpp). A piece of up to
// maxMarkdownChars is converted as markdown. A longer one (a huge paragraph,
// code block or line that no cut divides) is shown as plain text in blocks
// of at most plainBlockChars (see plain_blocks.hpp): no single layout of it
// could be quick. convert() works through the text a budget of characters
// at a time and says whether it is done. Pieces before the last cut are
// converted once and kept; when the text grows only the last piece is
// converted again (a long last piece only its open block). Any other change
// of the text, or of the colours, starts over. The segments of a text are
// the same however it grew.
//   GrowingMarkdown answer;
//   answer.setText("# Title\n\nFirst", colors);
//   while (!answer.convert(6000)) { /* show answer.segments(), let the event loop run */ }

#include <QString>
#include <QVariantList>
#include <limits>

#include "core/presentation/markdown_cuts.hpp"
#include "core/presentation/markdown_text.hpp"

struct MarkdownLimits {
    qsizetype minPieceChars = MarkdownCuts::defaultMinPieceChars;
    // A longer piece shows as plain text.
    qsizetype maxMarkdownChars = 8000;
    qsizetype plainBlockChars = 2000;
};

class GrowingMarkdown {
public:
    static constexpr qsizetype wholeText = std::numeric_limits<qsizetype>::max();

    explicit GrowingMarkdown(MarkdownLimits limits = {}) : limits_(limits), cuts_(limits.minPieceChars) {}

    void setText(const QString& markdown, const MarkdownColors& colors);
    // Converts about budgetChars more characters (at least one piece or
    // block); true once the whole text is converted.
    bool convert(qsizetype budgetChars);
    // The segments of the text converted so far.
    QVariantList segments() const { return finished_ + pieceBlocks_ + tail_; }
    // setText, then convert all of it.
    QVariantList segments(const QString& markdown, const MarkdownColors& colors);

    // The characters converted since construction (markdown converted and
    // plain blocks made): the work done.
    qsizetype convertedChars() const { return convertedChars_; }

private:
    bool continues(const QString& markdown, const MarkdownColors& colors) const;
    QList<qsizetype> cuts() const;
    // The end of the piece that starts at finishedUpTo_; -1 for the last.
    qsizetype pieceEnd(const QList<qsizetype>& inForce) const;
    void restartConversion();
    void finishPiece(qsizetype end);
    // One step in the piece that starts at finishedUpTo_ and ends at end
    // (-1: the last piece, still growing). True when the text is done.
    bool convertStep(qsizetype end, qsizetype& spent);

    MarkdownLimits limits_;
    QString markdown_;
    MarkdownColors colors_;
    MarkdownCuts cuts_;
    QList<qsizetype> inForce_;       // cuts() of the text
    QVariantList finished_;          // the segments of the pieces before finishedUpTo_
    qsizetype finishedUpTo_ = 0;     // a cut: where the piece being converted starts
    QVariantList pieceBlocks_;       // the decided plain blocks of that piece, when it is long
    qsizetype pieceBlocksUpTo_ = 0;  // where they end
    qsizetype blocksPieceEnd_ = -1;  // the end of their piece when they were made
    QVariantList tail_;              // the rest of the last piece, converted again as the text grows
    bool done_ = false;
    qsizetype convertedChars_ = 0;
};
