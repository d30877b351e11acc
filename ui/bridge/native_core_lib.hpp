#pragma once
// The native-core client's start-up: NativeCoreLib.instance opens the
// library, checks that both sides were built from the same API, hands the
// core the post function and the runtime interface table, and registers the
// core's shutdown callback. Until then every wrapper raises the not-started
// error before it touches anything.

#include <memory>

#include "bridge/native_core_lib_api_impl.hpp"
#include "bridge/native_library.hpp"

class NativeCoreLib {
public:
    NativeCoreLib() = default;
    NativeCoreLib(const NativeCoreLib&) = delete;
    NativeCoreLib& operator=(const NativeCoreLib&) = delete;

    // The process's client, used by the wrappers of native_core_api.hpp.
    static NativeCoreLib& instance();

    // Starts the bridge; needs the application object. Throws
    // NativeBridgeStateError when already started, when the API hashes
    // differ or when the core refuses the runtime table; NativeLibraryError
    // when the library or an entry point cannot be found.
    void init(const LibrarySearch& search = LibrarySearch::fromEnvironment());

    bool isStarted() const { return api_ != nullptr; }

    // Ends the client's use of the core: the wrappers raise the not-started
    // error again, and init may start it anew. Calls under way are answered
    // as before (the library stays loaded).
    void stop() { api_.reset(); }

    // Throws NativeBridgeStateError until init has succeeded.
    NativeCoreLibApiImpl& api();

private:
    std::unique_ptr<NativeCoreLibApiImpl> api_;
};
