#pragma once
// The queue and worker threads that run the core's asynchronous tasks.
//
// A call into the core posts its task from the UI's thread and the UI waits for
// the answer, so the hand-off is on the critical path of every call. Waking a
// sleeping thread costs the poster a system call and the task tens of
// microseconds on virtual machines, more than most calls take. So after a task
// a few workers keep polling the queue for a short while: a task posted then
// is taken without any system call, and the poster wakes a sleeper only when
// nobody polls. The polling reads one counter, never the queue's lock, so it
// does not slow down the poster. With no work for a while every worker sleeps,
// and an idle core costs no CPU.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <asio/execution.hpp>
#include <asio/execution_context.hpp>

namespace quillfen::runtime {

struct SchedulerOptions {
    unsigned workers = 1;
    // How many workers may poll at once; the others sleep.
    unsigned max_pollers = 2;
    // How long a worker polls after its last task before it sleeps.
    std::chrono::microseconds poll_time{500};
};

class TaskScheduler {
public:
    class Executor;

    // `context` is what executors report as theirs, so that I/O objects and
    // timers made from them find their services there.
    TaskScheduler(asio::execution_context& context, SchedulerOptions options);
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    // Lets the queue run dry, then stops and joins the workers.
    ~TaskScheduler();

    Executor executor();

    // Workers waiting for a task without polling; for observing that an idle
    // scheduler sleeps.
    unsigned sleeping_workers();

private:
    struct Task {
        virtual ~Task() = default;
        virtual void run() = 0;
        Task* next = nullptr;
    };

    template <typename F>
    struct TaskOf final : Task {
        explicit TaskOf(F&& f) : function(std::move(f)) {}
        void run() override { function(); }
        F function;
    };

    void post(Task* task);
    // Whether a poller will see a task posted now (the lock is held).
    bool polled(const std::unique_lock<std::mutex>& lock) const;
    bool runs_on_this_thread() const;
    void work();
    // Takes the next task, polling and then sleeping until there is one;
    // nullptr once the scheduler stops.
    Task* next_task();
    // Polls for up to the poll time; nullptr when nothing came.
    Task* poll_for_task(std::unique_lock<std::mutex>& lock);
    Task* pop(std::unique_lock<std::mutex>& lock);

    asio::execution_context& context_;
    const SchedulerOptions options_;

    std::mutex mutex_;
    std::condition_variable wake_;
    Task* head_ = nullptr;  // guarded by mutex_, like everything below but queued_
    Task* tail_ = nullptr;
    unsigned pollers_ = 0;
    unsigned sleepers_ = 0;
    std::atomic<bool> stopping_{false};  // read by the pollers without the lock
    // Tasks in the queue, read by the pollers without the lock. Counted after
    // the push, so it may dip below zero for a moment.
    std::atomic<std::ptrdiff_t> queued_{0};
    // When a poller last looked at its clock, in steady-clock ticks.
    std::atomic<int64_t> last_poll_{0};
    std::vector<std::thread> workers_;
    std::vector<std::thread::id> worker_ids_;
};

// An executor for asio's coroutines and handlers: every function it is given
// runs later on one of the scheduler's workers.
class TaskScheduler::Executor {
public:
    explicit Executor(TaskScheduler* scheduler, bool may_run_inline = false) noexcept
        : scheduler_(scheduler), may_run_inline_(may_run_inline) {}

    // Queued, unless this executor may block (asio's dispatch asks for that)
    // and the caller already is one of the scheduler's workers: then there is
    // no hand-off to make and the function runs at once.
    template <typename F>
    void execute(F&& f) const {
        if (may_run_inline_ && scheduler_->runs_on_this_thread()) {
            std::decay_t<F> function(std::forward<F>(f));
            function();
            return;
        }
        using Function = std::decay_t<F>;
        scheduler_->post(new TaskOf<Function>(Function(std::forward<F>(f))));
    }

    asio::execution_context& query(asio::execution::context_t) const noexcept { return scheduler_->context_; }
    asio::execution::blocking_t query(asio::execution::blocking_t) const noexcept {
        return may_run_inline_ ? asio::execution::blocking_t(asio::execution::blocking.possibly)
                               : asio::execution::blocking_t(asio::execution::blocking.never);
    }
    Executor require(asio::execution::blocking_t::never_t) const noexcept { return Executor(scheduler_, false); }
    Executor require(asio::execution::blocking_t::possibly_t) const noexcept { return Executor(scheduler_, true); }

    friend bool operator==(const Executor& a, const Executor& b) noexcept {
        return a.scheduler_ == b.scheduler_ && a.may_run_inline_ == b.may_run_inline_;
    }
    friend bool operator!=(const Executor& a, const Executor& b) noexcept { return !(a == b); }

private:
    TaskScheduler* scheduler_;
    bool may_run_inline_;
};

}  // namespace quillfen::runtime
