/*
 * Keeps one process-wide Runtime, built by whichever accessor is called first, with blocking work
 * on a separate pool so it cannot stall the coroutine workers.
 */
#include "bridge/runtime.hpp"

#include <algorithm>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace quillfen::runtime {

namespace {

// hardware_concurrency may return 0 when the count is unknown.
unsigned worker_count() { return std::max(1u, std::thread::hardware_concurrency()); }

struct Runtime {
    asio::io_context io{static_cast<int>(worker_count())};
    // Without the guard, run() would return as soon as no work was queued, ending the workers.
    asio::executor_work_guard<asio::io_context::executor_type> keep_running = asio::make_work_guard(io);
    // With 2 CPUs this gives 4 threads, with 16 it gives 16.
    asio::thread_pool blocking{std::max(4u, worker_count())};

    Runtime() {
        for (unsigned i = 0; i < worker_count(); ++i) {
            std::thread([this] { io.run(); }).detach();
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
