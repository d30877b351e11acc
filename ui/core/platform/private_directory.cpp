/*
 * Creates the directory first, then checks what really stands at the path before tightening its
 * mode.
 */
#include "core/platform/private_directory.hpp"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors/plain_exception.hpp"

QString ensurePrivateDirectory(const QString& path) {
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(path)) {
        throw PlainException(QStringLiteral("Cannot create the directory ") + path);
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // lstat does not follow a final symlink, so a link to a directory fails S_ISDIR.
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
        throw PlainException(QStringLiteral("Not a directory of this user: ") + path);
    }
    // Mode 0755 leaves 0055 under the mask and is reset to 0700.
    if ((status.st_mode & 0077) != 0 && ::chmod(name.constData(), 0700) != 0) {
        throw PlainException(QStringLiteral("Cannot make the directory private: ") + path);
    }
    return path;
}
