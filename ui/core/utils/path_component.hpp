#pragma once
// Ids that name files (document ids, collection names) come from callers and
// from stored documents. Only a single plain path component may be joined
// into a path: anything else could reach outside the intended directory.
// The native core refuses the same ids for its sources: empty, "." or "..",
// or holding "/", "\\" or NUL.

#include <QString>

inline bool isPlainPathComponent(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'));
}
