/*
 * Brings the native core up in a fixed sequence and holds the process's client. The client object
 * is created last, so a step that throws leaves the bridge not started, and init can be tried
 * again.
 */
#include "bridge/native_core_lib.hpp"

#include <QCoreApplication>

#include "bridge/native_core_exceptions.hpp"
#include "bridge/reply_ports.hpp"
#include "quillfen_api_hash.h"

namespace {

// Adds how the library was opened to a failed lookup of the first entries:
// a library that lacks them is most likely not the native core at all.
template <class Step>
auto withLoadNote(const NativeLibrary& library, Step step) {
    // Only NativeLibraryError gets the note; any other exception passes through unchanged.
    try {
        return step();
    } catch (const NativeLibraryError& error) {
        throw NativeLibraryError(std::string(error.what()) +
                                 "; the native library may not have been loaded correctly (opened from " +
                                 library.description().toStdString() + ")");
    }
}

}  // namespace

NativeCoreLib& NativeCoreLib::instance() {
    static NativeCoreLib lib;
    return lib;
}

void NativeCoreLib::init(const LibrarySearch& search) {
    if (isStarted()) {
        throw NativeBridgeStateError("The native bridge must not be initialised twice");
    }
    if (QCoreApplication::instance() == nullptr) {
        throw NativeBridgeStateError("The native bridge needs the application object to exist");
    }
    std::shared_ptr<NativeLibrary> library = NativeLibrary::open(search);

    // The hash is compared before the core receives any function of ours, so a mismatched library
    // is turned away first.
    const std::int32_t coreHash = withLoadNote(*library, [&] { return library->apiHash()(); });
    if (coreHash != QUILLFEN_API_HASH) {
        throw NativeBridgeStateError(
            "The UI and the native core are out of step: they were built from different API versions (UI hash " +
            std::to_string(QUILLFEN_API_HASH) + ", native core hash " + std::to_string(coreHash) + ")");
    }
    // The core learns how to post answers before `api_` exists, so no wrapper can start a call
    // whose reply has no way back.
    withLoadNote(*library, [&] { library->setPostFunction()(&ReplyPorts::post); });
    const std::int64_t handOver = library->initRuntimeApi()(ReplyPorts::runtimeApi());
    if (handOver != 0) {
        throw NativeBridgeStateError("The native core refused the UI runtime's interface table (answer " +
                                     std::to_string(handOver) + ")");
    }
    // The first pair of parentheses looks up the entry point, the second calls it; what it returns
    // is the callback that gets registered.
    ReplyPorts::runAtShutdown(library->shutdownCallback()());
    // isStarted tests this pointer, so setting it is what opens the wrappers for use.
    api_ = std::make_unique<NativeCoreLibApiImpl>(std::move(library));
}

NativeCoreLibApiImpl& NativeCoreLib::api() {
    if (!isStarted()) {
        throw NativeBridgeStateError(
            "The native bridge has not been initialised: await NativeCoreLib.init before calling the native core");
    }
    return *api_;
}
