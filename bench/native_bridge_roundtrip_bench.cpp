// One asynchronous round trip through the exported entry points: allocate the
// argument buffer, call, let the task post its result, decode it on the
// caller's side. Prints the median and percentiles.

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "bridge/wire_reader.hpp"
#include "quillfen_native.h"

namespace {

std::mutex mutex;
std::condition_variable arrived;
bool delivered = false;
int32_t decoded = -1;

bool post(int64_t, quillfen_message* message) {
    quillfen::wire::Reader reader(message->data + 1, static_cast<size_t>(message->length - 1));
    const int32_t value = reader.i32();
    message->finalizer(nullptr, message->peer);
    {
        std::lock_guard lock(mutex);
        decoded = value;
        delivered = true;
    }
    arrived.notify_one();
    return true;
}

template <typename F>
F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

int main() {
    void* library = dlopen(QUILLFEN_NATIVE_LIBRARY, RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "cannot open %s\n", QUILLFEN_NATIVE_LIBRARY);
        return 1;
    }
    auto buffer_new = symbol<decltype(&bridge_buffer_new)>(library, "bridge_buffer_new");
    auto call_async = symbol<decltype(&bridge_call_async)>(library, "bridge_call_async");
    auto call_sync = symbol<decltype(&bridge_call_sync)>(library, "bridge_call_sync");
    auto free_sync = symbol<decltype(&bridge_free_sync_result)>(library, "bridge_free_sync_result");
    symbol<decltype(&bridge_set_post_function)>(library, "bridge_set_post_function")(&post);

    constexpr int kWarmup = 2000;
    constexpr int kRounds = 20000;
    std::vector<double> micros;
    micros.reserve(kRounds);
    for (int i = 0; i < kWarmup + kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // get_context_size: no arguments, a 32-bit answer.
        call_async(6, 1, buffer_new(0), 0, 0);
        std::unique_lock lock(mutex);
        arrived.wait(lock, [] { return delivered; });
        delivered = false;
        const auto end = std::chrono::steady_clock::now();
        if (i >= kWarmup) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    std::printf("async round trip (get_context_size), %d calls: median %.2f us, p90 %.2f us, p99 %.2f us\n", kRounds,
                at(0.5), at(0.9), at(0.99));
    std::printf("last decoded answer: %d\n", decoded);

    // The same buffer, decode, dispatch, encode and free work without the thread
    // hand-off: what the asynchronous figure costs beyond the two wake-ups.
    micros.clear();
    for (int i = 0; i < kWarmup + kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const quillfen_sync_result result = call_sync(11, buffer_new(0), 0, 0);  // is_embedding_engine_initialized
        quillfen::wire::Reader reader(result.data + 1, static_cast<size_t>(result.length - 1));
        decoded = reader.flag();
        free_sync(result.data, result.length);
        const auto end = std::chrono::steady_clock::now();
        if (i >= kWarmup) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("sync round trip without hand-off (is_embedding_engine_initialized): median %.2f us, p99 %.2f us\n",
                at(0.5), at(0.99));
    return 0;
}
