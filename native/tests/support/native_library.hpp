#pragma once
// The real libquillfen_native.so opened with dlopen, and a fake UI runtime that
// records every posted message and releases it through the core's finaliser,
// as the UI application does.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "quillfen_native.h"

namespace quillfen::testing {

using Bytes = std::vector<uint8_t>;

struct NativeLibrary {
    decltype(&bridge_api_hash) api_hash;
    decltype(&bridge_buffer_new) buffer_new;
    decltype(&bridge_buffer_resize) buffer_resize;
    decltype(&bridge_call_async) call_async;
    decltype(&bridge_call_sync) call_sync;
    decltype(&bridge_free_sync_result) free_sync_result;
    decltype(&bridge_set_post_function) set_post_function;
    decltype(&bridge_init_runtime_api) init_runtime_api;
    decltype(&bridge_shutdown_callback) shutdown_callback;

    // Opened once per process; aborts the test run when the library is missing.
    static const NativeLibrary& get();

    // Copies the argument bytes into a core buffer and calls the entry.
    void async(int32_t function, int64_t port, const Bytes& args) const;
    Bytes sync(int32_t function, const Bytes& args) const;
};

class FakeUiRuntime {
public:
    // Installs itself as the library's post function.
    explicit FakeUiRuntime(const NativeLibrary& library = NativeLibrary::get());
    ~FakeUiRuntime();

    // Waits for the next message on a port; fails the test after the timeout.
    Bytes next(int64_t port, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether a message is waiting on the port right now.
    bool has_message(int64_t port);
    void refuse(int64_t port);
    // Waits until a post to a refused port came and was refused; fails the
    // test after the timeout.
    void await_refusal(int64_t port, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    int64_t new_port() { return next_port_++; }
    size_t released_count();

private:
    static bool post(int64_t port, quillfen_message* message);

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<int64_t, std::vector<Bytes>> inbox_;
    std::set<int64_t> refused_;
    std::multiset<int64_t> refusals_;
    size_t released_ = 0;
    int64_t next_port_ = 1000;
};

}  // namespace quillfen::testing
