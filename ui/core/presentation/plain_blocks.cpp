/*
 * Finds where a block of a long text ends and turns a block into a view segment.
 */
#include "core/presentation/plain_blocks.hpp"

qsizetype plainBlockEnd(QStringView text, qsizetype from, qsizetype maxChars, bool complete) {
    if (text.size() - from <= maxChars) {
        return complete ? text.size() : -1;
    }
    const QStringView reach = text.sliced(from, maxChars);
    for (const QChar end : {QChar(u'\n'), QChar(u' ')}) {
        // With maxChars 10, "hello world foo" has its last space at 5, so the block ends at 6.
        const qsizetype at = reach.lastIndexOf(end);
        if (at > 0) {
            return from + at + 1;
        }
    }
    return reach.back().isHighSurrogate() ? from + maxChars - 1 : from + maxChars;
}

QVariantMap plainSegment(QStringView block) {
    // Only one break goes: "a\n\n" keeps its first.
    if (block.endsWith(u'\n')) {
        block.chop(block.endsWith(u"\r\n") ? 2 : 1);
    }
    return {{QStringLiteral("kind"), QStringLiteral("plain")}, {QStringLiteral("text"), block.toString()}};
}
