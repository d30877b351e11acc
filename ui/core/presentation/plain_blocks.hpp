#pragma once
// A text too long to be laid out at once, cut into blocks of at most
// maxChars characters that a view lays out one by one. A block ends after
// the last line break within its reach, else after the last space, else at
// maxChars (never inside a character). Whether a block is decided depends
// only on the text within its reach, so a text that grows keeps the blocks
// it had: the last block stays open until more text lies beyond its reach.
//   plainBlockEnd(text, 0, 2000, false) -> where the first block ends, or -1 while it may grow

#include <QStringView>
#include <QVariantMap>

// The end of the block that starts at from. When the text ends within the
// block's reach the block is the rest of the text if the text is complete,
// and open (-1) otherwise.
qsizetype plainBlockEnd(QStringView text, qsizetype from, qsizetype maxChars, bool complete);

// A block as a segment for a view: {kind: "plain", text} without its final
// line break.
QVariantMap plainSegment(QStringView block);
