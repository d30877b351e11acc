#include "core/utils/token_estimate.hpp"

#include <cmath>

int wordBasedTokenEstimate(QStringView text) {
    qsizetype pieces = 1;
    bool inWhiteSpace = false;
    for (QChar c : text) {
        const bool space = c.isSpace();
        if (space && !inWhiteSpace) {
            ++pieces;
        }
        inWhiteSpace = space;
    }
    return static_cast<int>(std::round(static_cast<double>(pieces) * 1.3));
}
