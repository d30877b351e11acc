#pragma once
// The opened native core library and its entry points, each looked up by
// name on first use.

#include <QHash>
#include <QByteArray>
#include <QString>
#include <memory>

#include "quillfen_native.h"

// Where to look for the library, in order: the development directory (the
// override directory when the environment names one, else the native build's
// output directory below the working directory), only when the file exists
// there; then the installed library beside the application.
struct LibrarySearch {
    static constexpr const char* overrideVariable = "QUILLFEN_NATIVE_DIR";
    static constexpr const char* buildOutputDirectory = "build/native";
    static constexpr const char* fileName = "libquillfen_native.so";

    QString developmentDirectory;
    QString applicationDirectory;

    // From the environment, the working directory and the application's own
    // directory.
    static LibrarySearch fromEnvironment();
};

class NativeLibrary {
public:
    // Throws NativeLibraryError naming every attempt when no attempt works.
    static std::shared_ptr<NativeLibrary> open(const LibrarySearch& search);

    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    // How the library was opened (its path), for error notes.
    const QString& description() const { return description_; }

    // Each throws NativeLibraryError when the entry point is missing.
    decltype(&bridge_api_hash) apiHash() const { return entry<decltype(&bridge_api_hash)>("bridge_api_hash"); }
    decltype(&bridge_buffer_new) bufferNew() const { return entry<decltype(&bridge_buffer_new)>("bridge_buffer_new"); }
    decltype(&bridge_buffer_resize) bufferResize() const {
        return entry<decltype(&bridge_buffer_resize)>("bridge_buffer_resize");
    }
    decltype(&bridge_call_async) callAsync() const { return entry<decltype(&bridge_call_async)>("bridge_call_async"); }
    decltype(&bridge_call_sync) callSync() const { return entry<decltype(&bridge_call_sync)>("bridge_call_sync"); }
    decltype(&bridge_free_sync_result) freeSyncResult() const {
        return entry<decltype(&bridge_free_sync_result)>("bridge_free_sync_result");
    }
    decltype(&bridge_set_post_function) setPostFunction() const {
        return entry<decltype(&bridge_set_post_function)>("bridge_set_post_function");
    }
    decltype(&bridge_init_runtime_api) initRuntimeApi() const {
        return entry<decltype(&bridge_init_runtime_api)>("bridge_init_runtime_api");
    }
    decltype(&bridge_shutdown_callback) shutdownCallback() const {
        return entry<decltype(&bridge_shutdown_callback)>("bridge_shutdown_callback");
    }

private:
    NativeLibrary(void* handle, QString description) : handle_(handle), description_(std::move(description)) {}

    template <class Function>
    Function entry(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }
    void* symbol(const char* name) const;

    void* handle_;  // never closed: the core's threads live as long as the process
    QString description_;
    mutable QHash<QByteArray, void*> symbols_;
};
