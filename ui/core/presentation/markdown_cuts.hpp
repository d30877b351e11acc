#pragma once
// Where a markdown text can be cut into pieces that each read alone exactly
// as they read within the whole text, so that a text that grows (an answer
// as it streams) needs only its last piece converted again.
//
// A cut goes before a line that surely starts a new top-level block: the
// line before it is blank, it starts in the first column with neither a
// list marker nor a quote sign (either could continue the block before) nor
// a thematic break or table (Qt reads those differently at the start of a
// document), and no fenced code block is open there. A fence opened with one to three
// spaces of indent may belong to a list item that ends before the fence
// does; once that is in doubt, no further cut is made. A text with a link
// reference definition ("[label]: address", which changes how every other
// piece reads its links) is not cut at all. Pieces are at least
// minPieceChars long (the text before a cut is), so that a text is cut into
// few of them.
//
// Only complete lines (ended by a line feed) are scanned, and a later scan of
// the same text grown longer goes on where the last one stopped: the cuts of
// a text are the same whether it is scanned at once or as it grows.

#include <QChar>
#include <QList>
#include <QStringView>

class MarkdownCuts {
public:
    static constexpr qsizetype defaultMinPieceChars = 1500;

    explicit MarkdownCuts(qsizetype minPieceChars = defaultMinPieceChars) : minPieceChars_(minPieceChars) {}

    // Scans the complete lines not scanned yet. text begins with the text of
    // the earlier scans.
    void scan(QStringView text);

    // The cut positions found so far, ascending; none once refused().
    const QList<qsizetype>& positions() const { return positions_; }
    // A reference definition may be in the scanned lines: no cuts at all.
    bool refused() const { return refused_; }
    // Whether a line not yet complete (the end of the text) may be a
    // reference definition, which would refuse every cut.
    bool mayDefineReference(QStringView line) const;
    // How much of the text the scans have read.
    qsizetype scanned() const { return scanned_; }

private:
    void scanLine(QStringView line, qsizetype start);
    void openFence(QStringView rest, qsizetype indent);

    qsizetype minPieceChars_;
    QList<qsizetype> positions_;
    qsizetype scanned_ = 0;
    bool previousBlank_ = false;
    bool inFence_ = false;
    QChar fenceChar_;
    qsizetype fenceLength_ = 0;
    qsizetype fenceIndent_ = 0;
    bool inDoubt_ = false;  // no more cuts: a fence may be open or not
    bool refused_ = false;
};
