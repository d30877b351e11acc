/*
 * Takes the cache and data locations from Qt and passes each through ensurePrivateDirectory on
 * every call, keeping no path between calls.
 */
#include "platform/xdg_directories.hpp"

#include <QStandardPaths>

#include "core/platform/private_directory.hpp"

QString XdgDirectories::temporaryDirectory() {
    return ensurePrivateDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString XdgDirectories::applicationSupportDirectory() {
    return ensurePrivateDirectory(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}
