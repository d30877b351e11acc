#include "common/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "common/spin_wait.hpp"

namespace quillfen::runtime {

namespace {

unsigned worker_count() { return std::max(1u, std::thread::hardware_concurrency()); }

// After running a handler a worker spins this long for the next one before it
// sleeps. A call's task then starts on a running thread, and posting it wakes
// nobody: waking a sleeping thread costs the poster a system call and the task
// tens of microseconds, more than most calls take. An idle runtime sleeps.
constexpr auto kSpinTime = std::chrono::microseconds(500);
constexpr int kPausesPerPoll = 16;
constexpr int kPollsPerClockCheck = 16;

// Runs handlers until the context stops.
void work(asio::io_context& io) {
    while (io.run_one() > 0) {
        auto idle_since = std::chrono::steady_clock::now();
        for (int poll = 1;; ++poll) {
            if (io.poll_one() > 0) {
                idle_since = std::chrono::steady_clock::now();
                continue;
            }
            for (int i = 0; i < kPausesPerPoll; ++i) spin_pause();
            if (poll % kPollsPerClockCheck != 0) continue;
            if (std::chrono::steady_clock::now() - idle_since > kSpinTime) break;
            // Now and then the core goes to whatever else wants it.
            std::this_thread::yield();
        }
    }
}

struct Runtime {
    asio::io_context io{static_cast<int>(worker_count())};
    asio::executor_work_guard<asio::io_context::executor_type> keep_running = asio::make_work_guard(io);
    asio::thread_pool blocking{std::max(4u, worker_count())};

    Runtime() {
        for (unsigned i = 0; i < worker_count(); ++i) {
            std::thread([this] { work(io); }).detach();
        }
    }
};

Runtime& instance() {
    // Deliberately leaked: tasks may still run while the process exits.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

}  // namespace

asio::any_io_executor executor() { return instance().io.get_executor(); }

asio::thread_pool& blocking_pool() { return instance().blocking; }

}  // namespace quillfen::runtime
