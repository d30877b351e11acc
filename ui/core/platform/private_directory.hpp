#pragma once
// A directory of this user's own: created with its parents when missing,
// refused when it is not a directory or another user owns it, and made 0700
// when others could read or write it. Gives the path; throws PlainException.

#include <QString>

QString ensurePrivateDirectory(const QString& path);
