/*
 * Opens the native library once per process, resolves its exports into a table of function
 * pointers, and plays the UI side that receives the core's posts. Calls go out through async and
 * sync, which copy the arguments into a buffer obtained from the core. Messages come back through
 * the static post function, which finds the live runtime through a file-level pointer and files a
 * copy in that runtime's inbox for the port, where next picks it up. A post takes the file-level
 * mutex first and the runtime's own second.
 */
#include "native_library.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillfen::testing {

namespace {

// The runtime posts go to. A post holds the mutex from start to end, so that
// a test's runtime is never destroyed under a post still running on one of
// the core's threads.
std::mutex active_runtime_mutex;
// Null before a runtime is built and after one is destroyed; post then answers false.
FakeUiRuntime* active_runtime = nullptr;

// A missing export aborts here with its name, so no test gets as far as calling through a null
// pointer.
template <typename F>
F resolve(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        std::fprintf(stderr, "missing export %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(symbol);
}

}  // namespace

const NativeLibrary& NativeLibrary::get() {
    static const NativeLibrary library = [] {
        // RTLD_NOW makes unresolved symbols fail at this call, not in the middle of a test. The
        // handle is never closed, so the resolved pointers stay valid until the process ends.
        void* handle = dlopen(QUILLFEN_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "cannot open %s: %s\n", QUILLFEN_NATIVE_LIBRARY, dlerror());
            std::abort();
        }
        NativeLibrary l;
        l.api_hash = resolve<decltype(l.api_hash)>(handle, "bridge_api_hash");
        l.buffer_new = resolve<decltype(l.buffer_new)>(handle, "bridge_buffer_new");
        l.buffer_resize = resolve<decltype(l.buffer_resize)>(handle, "bridge_buffer_resize");
        l.call_async = resolve<decltype(l.call_async)>(handle, "bridge_call_async");
        l.call_sync = resolve<decltype(l.call_sync)>(handle, "bridge_call_sync");
        l.free_sync_result = resolve<decltype(l.free_sync_result)>(handle, "bridge_free_sync_result");
        l.set_post_function = resolve<decltype(l.set_post_function)>(handle, "bridge_set_post_function");
        l.init_runtime_api = resolve<decltype(l.init_runtime_api)>(handle, "bridge_init_runtime_api");
        l.shutdown_callback = resolve<decltype(l.shutdown_callback)>(handle, "bridge_shutdown_callback");
        return l;
    }();
    return library;
}

void NativeLibrary::async(int32_t function, int64_t port, const Bytes& args) const {
    const auto size = static_cast<int32_t>(args.size());
    uint8_t* buffer = buffer_new(size);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) std::memcpy(buffer, args.data(), args.size());
    call_async(function, port, buffer, size, size);
}

Bytes NativeLibrary::sync(int32_t function, const Bytes& args) const {
    const auto size = static_cast<int32_t>(args.size());
    uint8_t* buffer = buffer_new(size);
    if (size > 0) std::memcpy(buffer, args.data(), args.size());
    const quillfen_sync_result result = call_sync(function, buffer, size, size);
    // The bytes are copied out first, because the next line hands the block back to the core.
    Bytes bytes(result.data, result.data + result.length);
    free_sync_result(result.data, result.length);
    return bytes;
}

FakeUiRuntime::FakeUiRuntime(const NativeLibrary& library) {
    {
        // The pointer is set before the function is installed, so the first post already finds a
        // runtime. The lock is dropped before the call into the library.
        std::lock_guard lock(active_runtime_mutex);
        active_runtime = this;
    }
    library.set_post_function(&FakeUiRuntime::post);
}

FakeUiRuntime::~FakeUiRuntime() {
    std::lock_guard lock(active_runtime_mutex);
    active_runtime = nullptr;
}

bool FakeUiRuntime::post(int64_t port, quillfen_message* message) {
    std::lock_guard active(active_runtime_mutex);
    FakeUiRuntime* self = active_runtime;
    if (!self) return false;
    {
        std::lock_guard lock(self->mutex_);
        // A refused message is neither copied nor finalised here; the false return leaves it with
        // the caller.
        if (self->refused_.count(port)) {
            self->refusals_.insert(port);
            self->arrived_.notify_all();
            return false;
        }
        // The copy must come before the finaliser runs, since the block may not be read after
        // that.
        self->inbox_[port].emplace_back(message->data, message->data + message->length);
        ++self->released_;
    }
    // The UI runtime owns the block now; it hands it back through the finaliser.
    message->finalizer(nullptr, message->peer);
    self->arrived_.notify_all();
    return true;
}

Bytes FakeUiRuntime::next(int64_t port, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The condition is checked before any wait, so a message that came earlier is returned at
    // once. A timeout records a failure and gives empty bytes, and the test goes on.
    if (!arrived_.wait_for(lock, timeout, [&] { return !inbox_[port].empty(); })) {
        ADD_FAILURE() << "no message on port " << port;
        return {};
    }
    Bytes message = std::move(inbox_[port].front());
    inbox_[port].erase(inbox_[port].begin());
    return message;
}

bool FakeUiRuntime::has_message(int64_t port) {
    std::lock_guard lock(mutex_);
    return !inbox_[port].empty();
}

void FakeUiRuntime::refuse(int64_t port) {
    std::lock_guard lock(mutex_);
    refused_.insert(port);
}

void FakeUiRuntime::await_refusal(int64_t port, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The recorded refusal is not used up, so a later wait on the same port returns at once.
    if (!arrived_.wait_for(lock, timeout, [&] { return refusals_.count(port) > 0; })) {
        ADD_FAILURE() << "no refused post on port " << port;
    }
}

size_t FakeUiRuntime::released_count() {
    std::lock_guard lock(mutex_);
    return released_;
}

}  // namespace quillfen::testing
