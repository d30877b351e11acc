/*
 * Creates the data directory and enters it; its location comes from the application name, which
 * must be set before the call.
 */
#include "data_directory.hpp"

#include <QDir>
#include <QStandardPaths>

#include "core/errors/plain_exception.hpp"
#include "core/platform/private_directory.hpp"

QString enterDataDirectory() {
    const QString path = ensurePrivateDirectory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!QDir::setCurrent(path)) {
        throw PlainException(QStringLiteral("Cannot enter the data directory ") + path);
    }
    return path;
}
