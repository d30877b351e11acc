#include "common/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "common/task_scheduler.hpp"

namespace quillfen::runtime {

namespace {

unsigned worker_count() { return std::max(1u, std::thread::hardware_concurrency()); }

struct Runtime {
    // I/O objects and timers made from the runtime's executor are served by
    // this context on a thread of its own, which sleeps while nothing waits;
    // their completions go to the workers like every other task.
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> keep_running = asio::make_work_guard(io);
    TaskScheduler tasks{io, SchedulerOptions{worker_count(), 2, std::chrono::microseconds(500)}};
    asio::thread_pool blocking{std::max(4u, worker_count())};

    Runtime() {
        std::thread([this] { io.run(); }).detach();
    }
};

Runtime& instance() {
    // Deliberately leaked: tasks may still run while the process exits.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

}  // namespace

asio::any_io_executor executor() { return asio::any_io_executor(instance().tasks.executor()); }

asio::thread_pool& blocking_pool() { return instance().blocking; }

}  // namespace quillfen::runtime
