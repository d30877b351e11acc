#pragma once
// The word-based token estimate: the pieces of a text split at runs of white
// space, times 1.3, rounded half away from zero. Leading or trailing white
// space makes an empty piece that counts, so the empty text estimates 1.

#include <QStringView>

int wordBasedTokenEstimate(QStringView text);
