/*
 * Counts one piece and one more per run of white space: "a  b c" has two runs, so 3 pieces, 3.9,
 * which rounds to 4.
 */
#include "core/utils/token_estimate.hpp"

#include <cmath>

qint64 estimateTokens(const QString& text) {
    qint64 pieces = 1;
    bool inWhiteSpace = false;
    for (const QChar character : text) {
        const bool space = character.isSpace();
        if (space && !inWhiteSpace) {
            ++pieces;
        }
        inWhiteSpace = space;
    }
    return static_cast<qint64>(std::round(static_cast<double>(pieces) * 1.3));
}
