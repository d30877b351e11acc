// One asynchronous round trip through the exported entry points: allocate the
// argument buffer, call, let the task post its result, decode it on the
// caller's side. Prints the median and percentiles twice: with a caller that
// sleeps at once, as a UI thread waiting in its event loop does, so that the
// figure includes the caller's own wake-up; and with a caller that polls for
// up to 200 us before it sleeps, which leaves the bridge's own part; each with
// the cores the process kept busy meanwhile. Then the CPU time the core spends
// while idle after the calls, and the floor that any hand-off to a sleeping
// caller has on this machine: the same round trip between two bare threads,
// one polling, one sleeping, with no core in between.

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "bridge/wire_reader.hpp"
#include "quillfen_native.h"

namespace {

std::mutex mutex;
std::condition_variable arrived;
bool delivered = false;
std::atomic<bool> ready{false};
int32_t decoded = -1;

bool post(int64_t, quillfen_message* message) {
    quillfen::wire::Reader reader(message->data + 1, static_cast<size_t>(message->length - 1));
    const int32_t value = reader.i32();
    message->finalizer(nullptr, message->peer);
    {
        std::lock_guard lock(mutex);
        decoded = value;
        delivered = true;
        ready.store(true, std::memory_order_release);
    }
    arrived.notify_one();  // no system call unless the caller sleeps
    return true;
}

void wait_for_answer(std::chrono::microseconds poll_first) {
    const auto give_up = std::chrono::steady_clock::now() + poll_first;
    while (!ready.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < give_up) {
    }
    std::unique_lock lock(mutex);
    arrived.wait(lock, [] { return delivered; });
    delivered = false;
    ready.store(false, std::memory_order_relaxed);
}

template <typename F>
F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

constexpr int kWarmup = 2000;
constexpr int kRounds = 20000;

struct Figures {
    std::vector<double> micros;
    double at(double q) const { return micros[static_cast<size_t>(q * (micros.size() - 1))]; }
};

template <typename Round>
Figures measure(Round round) {
    Figures figures;
    figures.micros.reserve(kRounds);
    for (int i = 0; i < kWarmup + kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        round();
        const auto end = std::chrono::steady_clock::now();
        if (i >= kWarmup) figures.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(figures.micros.begin(), figures.micros.end());
    return figures;
}

// About as long as the bridge's own part of a round trip takes.
constexpr auto kBridgeWork = std::chrono::microseconds(3);

// A thread that polls for a request and wakes the sleeping requester: the
// round trip costs the requester's wake-up and nothing else.
Figures bare_wake_up_round_trip() {
    std::atomic<bool> requested{false};
    std::atomic<bool> stop{false};
    std::thread answerer([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            if (!requested.exchange(false, std::memory_order_acq_rel)) continue;
            // So that the requester is asleep when the answer comes.
            const auto until = std::chrono::steady_clock::now() + kBridgeWork;
            while (std::chrono::steady_clock::now() < until) {
            }
            {
                std::lock_guard lock(mutex);
                delivered = true;
            }
            arrived.notify_one();
        }
    });
    const Figures figures = measure([&] {
        requested.store(true, std::memory_order_release);
        std::unique_lock lock(mutex);
        arrived.wait(lock, [] { return delivered; });
        delivered = false;
    });
    stop.store(true);
    answerer.join();
    return figures;
}

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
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

    // get_context_size: no arguments, a 32-bit answer.
    const struct {
        const char* caller;
        std::chrono::microseconds poll_first;
    } callers[] = {{"sleeping caller", std::chrono::microseconds(0)},
                   {"caller polling up to 200 us", std::chrono::microseconds(200)}};
    for (const auto& caller : callers) {
        const double cpu_before = process_cpu_ms();
        const auto wall_before = std::chrono::steady_clock::now();
        const Figures figures = measure([&] {
            call_async(6, 1, buffer_new(0), 0, 0);
            wait_for_answer(caller.poll_first);
        });
        const double wall_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_before).count();
        std::printf("async round trip (get_context_size), %s, %d calls: median %.2f us, p90 %.2f us, p99 %.2f us; "
                    "%.1f cores busy meanwhile\n",
                    caller.caller, kRounds, figures.at(0.5), figures.at(0.9), figures.at(0.99),
                    (process_cpu_ms() - cpu_before) / wall_ms);
    }
    std::printf("last decoded answer: %d\n", decoded);

    // The core's threads after the calls: a moment of polling, then asleep.
    constexpr auto kIdle = std::chrono::seconds(10);
    const double cpu_before = process_cpu_ms();
    std::this_thread::sleep_for(kIdle);
    std::printf("CPU time while idle for %lld s after the calls: %.2f ms\n", static_cast<long long>(kIdle.count()),
                process_cpu_ms() - cpu_before);

    // The same buffer, decode, dispatch, encode and free work without the thread
    // hand-off: what the asynchronous figure costs beyond the hand-offs.
    const Figures sync = measure([&] {
        const quillfen_sync_result result = call_sync(11, buffer_new(0), 0, 0);  // is_embedding_engine_initialized
        quillfen::wire::Reader reader(result.data + 1, static_cast<size_t>(result.length - 1));
        decoded = reader.flag();
        free_sync(result.data, result.length);
    });
    std::printf("sync round trip without hand-off (is_embedding_engine_initialized): median %.2f us, p99 %.2f us\n",
                sync.at(0.5), sync.at(0.99));

    const Figures floor = bare_wake_up_round_trip();
    std::printf("floor for a sleeping caller on this machine (two bare threads, one polling, one sleeping): "
                "median %.2f us, p90 %.2f us, p99 %.2f us\n",
                floor.at(0.5), floor.at(0.9), floor.at(0.99));
    return 0;
}
