#pragma once
// Names and titles read from stored files may hold anything another program
// or a damaged disk put there, megabytes of it; laying out such a text blocks
// the UI thread for seconds and takes gigabytes. A screen shows at most a
// line or two of a name, so what reaches a view is cut to that, with an
// ellipsis where the cut is; the file keeps what it holds.

#include <QString>

inline constexpr qsizetype shownNameLength = 200;

// The text itself when it is no longer than shownNameLength; otherwise its
// first characters (never half of a surrogate pair) and "…", that many in all.
QString shownName(const QString& text);
