/*
 * Cuts a long text to 199 characters, or 198 where a surrogate pair would be split, plus the
 * ellipsis.
 */
#include "core/utils/shown_name.hpp"

QString shownName(const QString& text) {
    if (text.size() <= shownNameLength) {
        return text;
    }
    qsizetype kept = shownNameLength - 1;
    if (text.at(kept - 1).isHighSurrogate()) {
        --kept;
    }
    return text.left(kept) + QChar(u'…');
}
