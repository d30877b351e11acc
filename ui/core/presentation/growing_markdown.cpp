/*
 * Turns markdown into segments in steps: setText takes the new text and drops whatever it made
 * stale, then convert is called until it returns true. Finished pieces, the plain blocks of the
 * current long piece and the tail are held apart, because each goes stale for a different reason.
 */
#include "core/presentation/growing_markdown.hpp"

#include <algorithm>

#include "core/presentation/plain_blocks.hpp"

bool GrowingMarkdown::continues(const QString& markdown, const MarkdownColors& colors) const {
    // Only the scanned, complete lines must match. After "a\nbc" two characters are scanned, so
    // "a\nbd" still continues the text.
    const qsizetype scanned = cuts_.scanned();
    return colors == colors_ && markdown.size() >= scanned &&
           QStringView(markdown).first(scanned) == QStringView(markdown_).first(scanned);
}

// The cuts in force: none while a reference definition may be in the text.
QList<qsizetype> GrowingMarkdown::cuts() const {
    // The scan has not read this line yet, so it is checked separately; the stored positions come
    // back if it proves harmless.
    const QStringView unfinishedLine = QStringView(markdown_).sliced(cuts_.scanned());
    return cuts_.refused() || cuts_.mayDefineReference(unfinishedLine) ? QList<qsizetype>() : cuts_.positions();
}

void GrowingMarkdown::restartConversion() {
    finished_.clear();
    finishedUpTo_ = 0;
    pieceBlocks_.clear();
    pieceBlocksUpTo_ = 0;
    tail_.clear();
}

void GrowingMarkdown::setText(const QString& markdown, const MarkdownColors& colors) {
    if (!continues(markdown, colors)) {
        // The assignment below resets every member, but this count runs since construction.
        const qsizetype converted = convertedChars_;
        *this = GrowingMarkdown(limits_);
        convertedChars_ = converted;
        colors_ = colors;
    } else if (markdown == markdown_) {
        return;
    }
    // Must be compared before markdown_ is replaced.
    const bool grew = markdown.startsWith(markdown_);
    markdown_ = markdown;
    cuts_.scan(markdown_);
    inForce_ = cuts();
    const QList<qsizetype>& inForce = inForce_;
    // The cut that finished_ ends at is gone, as when a reference definition turns up, so those
    // segments may read their links differently.
    if (finishedUpTo_ > 0 && !inForce.contains(finishedUpTo_)) {
        restartConversion();
    }
    // The plain blocks made of the piece being converted hold while the text
    // only grows; a new cut that ends the piece may end its last blocks
    // differently.
    if (pieceBlocksUpTo_ > finishedUpTo_ && (!grew || pieceEnd(inForce) != blocksPieceEnd_)) {
        pieceBlocks_.clear();
        pieceBlocksUpTo_ = finishedUpTo_;
    }
    tail_.clear();
    done_ = false;
}

qsizetype GrowingMarkdown::pieceEnd(const QList<qsizetype>& inForce) const {
    // The first cut strictly beyond the start: with cuts at 1600 and 3300 and finishedUpTo_ at
    // 1600, this gives 3300.
    const auto next = std::upper_bound(inForce.begin(), inForce.end(), finishedUpTo_);
    return next == inForce.end() ? -1 : *next;
}

void GrowingMarkdown::finishPiece(qsizetype end) {
    finished_ += pieceBlocks_;
    pieceBlocks_.clear();
    finishedUpTo_ = pieceBlocksUpTo_ = end;
}

bool GrowingMarkdown::convertStep(qsizetype end, qsizetype& spent) {
    const bool last = end < 0;
    const qsizetype pieceEnd = last ? markdown_.size() : end;
    const qsizetype start = finishedUpTo_;
    // Measured on the whole piece, so a last piece that outgrows the limit changes from markdown
    // to plain blocks.
    if (pieceEnd - start <= limits_.maxMarkdownChars) {
        const QVariantList converted = markdownSegments(markdown_.sliced(start, pieceEnd - start), colors_);
        spent += pieceEnd - start;
        if (last) {
            tail_ = converted;
            return true;
        }
        finished_ += converted;
        finishPiece(pieceEnd);
        return false;
    }
    const QStringView piece = QStringView(markdown_).first(pieceEnd);
    // Goes on after the blocks already made for this piece, or at its start when there are none.
    const qsizetype from = std::max(pieceBlocksUpTo_, start);
    const qsizetype blockEnd = plainBlockEnd(piece, from, limits_.plainBlockChars, !last);
    if (blockEnd < 0) {
        // The open block at the end of a growing text.
        tail_ = {plainSegment(piece.sliced(from))};
        spent += pieceEnd - from;
        return true;
    }
    pieceBlocks_.append(plainSegment(piece.sliced(from, blockEnd - from)));
    pieceBlocksUpTo_ = blockEnd;
    // Kept so that setText can tell when a later cut gives this piece another end.
    blocksPieceEnd_ = end;
    spent += blockEnd - from;
    if (blockEnd == pieceEnd) {
        finishPiece(pieceEnd);
    }
    return false;
}

bool GrowingMarkdown::convert(qsizetype budgetChars) {
    if (done_) {
        return true;
    }
    if (std::all_of(markdown_.cbegin(), markdown_.cend(), [](QChar c) { return c.isSpace(); })) {
        return done_ = true;  // nothing to show
    }
    qsizetype spent = 0;
    // The budget is checked between steps: with 6000, pieces of 5000 and 4000 characters are both
    // converted, as only 5000 is spent before the second.
    while (!done_ && spent < budgetChars) {
        const qsizetype before = spent;
        done_ = convertStep(pieceEnd(inForce_), spent);
        convertedChars_ += spent - before;
    }
    return done_;
}

QVariantList GrowingMarkdown::segments(const QString& markdown, const MarkdownColors& colors) {
    setText(markdown, colors);
    convert(wholeText);
    return segments();
}
