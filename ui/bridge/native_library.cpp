/*
 * Locates and opens the core library, then resolves its entry points by name. The installed copy
 * is tried only when the development file does not exist. Addresses found are cached in the
 * library object, so later lookups of the same name skip the dynamic linker.
 */
#include "bridge/native_library.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

#include "bridge/native_core_exceptions.hpp"

namespace {

void* openFile(const QString& path, QString* error) {
    // RTLD_NOW resolves the library's undefined symbols at load, so a missing dependency fails
    // here and not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the lookups
    // of libraries loaded afterwards.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        *error = QString::fromLocal8Bit(::dlerror());
    }
    return handle;
}

}  // namespace

LibrarySearch LibrarySearch::fromEnvironment() {
    LibrarySearch search;
    // A set variable is used as it stands. Otherwise, with the working directory /w, the result is
    // /w/build/native.
    search.developmentDirectory = qEnvironmentVariableIsSet(overrideVariable)
                                      ? qEnvironmentVariable(overrideVariable)
                                      : QDir::current().filePath(QLatin1String(buildOutputDirectory));
    // applicationDirPath needs the application object; without one the directory stays empty.
    if (QCoreApplication::instance() != nullptr) {
        search.applicationDirectory = QCoreApplication::applicationDirPath();
    }
    return search;
}

std::shared_ptr<NativeLibrary> NativeLibrary::open(const LibrarySearch& search) {
    QStringList attempts;
    QString error;
    const QString development = QDir(search.developmentDirectory).filePath(QLatin1String(LibrarySearch::fileName));
    if (QFileInfo::exists(development)) {
        if (void* handle = openFile(development, &error)) {
            return std::shared_ptr<NativeLibrary>(new NativeLibrary(handle, development));
        }
        // A development file that exists but does not load ends the search, so the installed copy
        // cannot hide a broken build.
        throw NativeLibraryError("Cannot open the native core library " + development.toStdString() + ": " +
                                 error.toStdString());
    }
    attempts << development + QStringLiteral(" (no such file)");

    const QString installed = QDir(search.applicationDirectory).filePath(QLatin1String(LibrarySearch::fileName));
    // Existence is not tested here; the loader's own error text goes into the exception below.
    if (void* handle = openFile(installed, &error)) {
        return std::shared_ptr<NativeLibrary>(new NativeLibrary(handle, installed));
    }
    const QString tried = attempts.join(QStringLiteral("; "));
    throw NativeLibraryError("Cannot open the native core library " + installed.toStdString() + ": " +
                             error.toStdString() + " (also tried: " + tried.toStdString() + ")");
}

void* NativeLibrary::symbol(const char* name) const {
    const QByteArray key(name);
    if (auto found = symbols_.constFind(key); found != symbols_.constEnd()) {
        return *found;
    }
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) {
        // The dlerror call before the lookup cleared any older error, so this text belongs to this
        // symbol.
        throw NativeLibraryError("Entry point " + key.toStdString() + " not found: " +
                                 QString::fromLocal8Bit(::dlerror()).toStdString());
    }
    // Only found addresses are stored; a missing name is looked up again and throws again.
    symbols_.insert(key, address);
    return address;
}
