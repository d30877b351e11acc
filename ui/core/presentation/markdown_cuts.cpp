#include "core/presentation/markdown_cuts.hpp"

namespace {

constexpr qsizetype maxFenceIndent = 3;
const QString referenceSign = QStringLiteral("]:");

struct LineStart {
    qsizetype indent = 0;  // in columns, a tab reaching the next multiple of 4
    QStringView rest;      // the line after its leading white space
};

LineStart lineStart(QStringView line) {
    LineStart start;
    qsizetype i = 0;
    for (; i < line.size() && (line[i] == u' ' || line[i] == u'\t'); ++i) {
        start.indent = line[i] == u'\t' ? start.indent + 4 - start.indent % 4 : start.indent + 1;
    }
    start.rest = line.sliced(i);
    return start;
}

bool isBlank(QStringView rest) { return rest.trimmed().isEmpty(); }

qsizetype runOf(QStringView text, QChar c) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == c) {
        ++n;
    }
    return n;
}

// A list marker ("- ", "1. ", ...) or a quote sign may go on with the list
// or quote before the blank line. A thematic break ("---", "***", "___") or
// a table (any line with "|" may be its head) at the start of a document
// reads differently from the same block further down (Qt puts an empty
// paragraph before it), so no piece starts with one either.
bool unfitToStartAPiece(QStringView rest) {
    const QChar first = rest.front();
    if (first == u'>' || first == u'-' || first == u'*' || first == u'+' || first == u'_' || rest.contains(u'|')) {
        return true;
    }
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isDigit()) {
        ++digits;
    }
    return digits > 0 && digits < rest.size() && (rest[digits] == u'.' || rest[digits] == u')');
}

}  // namespace

void MarkdownCuts::scan(QStringView text) {
    for (qsizetype end = text.indexOf(u'\n', scanned_); end >= 0; end = text.indexOf(u'\n', scanned_)) {
        scanLine(text.sliced(scanned_, end - scanned_), scanned_);
        scanned_ = end + 1;
    }
}

bool MarkdownCuts::mayDefineReference(QStringView line) const {
    return (!inFence_ || inDoubt_) && line.contains(referenceSign);
}

void MarkdownCuts::scanLine(QStringView line, qsizetype start) {
    const LineStart head = lineStart(line);
    const bool blank = isBlank(head.rest);
    if (!refused_ && mayDefineReference(line)) {
        refused_ = true;
        positions_.clear();
    }
    if (inFence_) {
        // Within a list item, a line indented less than the fence ends the
        // item and the fence with it; at the top level it is code. Which of
        // the two it is cannot be told from here.
        if (!blank && head.indent < fenceIndent_) {
            inDoubt_ = true;
        }
        if (head.indent <= maxFenceIndent && runOf(head.rest, fenceChar_) >= fenceLength_ &&
            isBlank(head.rest.sliced(runOf(head.rest, fenceChar_)))) {
            inFence_ = false;
        }
    } else {
        const qsizetype lastCut = positions_.isEmpty() ? 0 : positions_.last();
        if (!blank && previousBlank_ && head.indent == 0 && !unfitToStartAPiece(head.rest) && !inDoubt_ && !refused_ &&
            start - lastCut >= minPieceChars_) {
            positions_.append(start);
        }
        openFence(head.rest, head.indent);
    }
    previousBlank_ = blank;
}

void MarkdownCuts::openFence(QStringView rest, qsizetype indent) {
    if (indent > maxFenceIndent || rest.isEmpty() || (rest[0] != u'`' && rest[0] != u'~')) {
        return;
    }
    const QChar sign = rest[0];
    const qsizetype length = runOf(rest, sign);
    // A backtick fence's info string has no backtick (else it is inline code).
    if (length < 3 || (sign == u'`' && rest.sliced(length).contains(u'`'))) {
        return;
    }
    inFence_ = true;
    fenceChar_ = sign;
    fenceLength_ = length;
    fenceIndent_ = indent;
}
