#pragma once
// The word-based token estimate: the pieces of a text split at every run of
// white space, times 1.3, rounded half away from zero. Leading or trailing
// white space yields an empty piece that counts, so an empty text is one
// piece (1) and a text of only spaces two (3).

#include <QString>

qint64 estimateTokens(const QString& text);
