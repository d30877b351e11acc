#include "common/task_scheduler.hpp"

#include <algorithm>

#include "common/spin_wait.hpp"

namespace quillfen::runtime {

namespace {

constexpr int kPausesPerPoll = 16;
constexpr int kPollsPerClockCheck = 16;
// A system call costs about a microsecond on virtual machines, so a poller
// lets others have its core only now and then.
constexpr auto kYieldEvery = std::chrono::microseconds(50);
// A poller that has not looked at its clock for this long has lost its core to
// another thread; a poster then wakes a sleeper rather than wait for it.
constexpr auto kPollerLost = std::chrono::microseconds(30);

int64_t ticks(std::chrono::steady_clock::time_point t) { return t.time_since_epoch().count(); }

}  // namespace

TaskScheduler::TaskScheduler(asio::execution_context& context, SchedulerOptions options)
    : context_(context), options_(options) {
    workers_.reserve(options_.workers);
    for (unsigned i = 0; i < options_.workers; ++i) workers_.emplace_back([this] { work(); });
    // Read only by tasks, which cannot be posted before this returns.
    for (const std::thread& worker : workers_) worker_ids_.push_back(worker.get_id());
}

TaskScheduler::~TaskScheduler() {
    {
        std::lock_guard lock(mutex_);
        stopping_.store(true);
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

TaskScheduler::Executor TaskScheduler::executor() { return Executor(this); }

unsigned TaskScheduler::sleeping_workers() {
    std::lock_guard lock(mutex_);
    return sleepers_;
}

void TaskScheduler::post(Task* task) {
    bool wake_one;
    {
        std::unique_lock lock(mutex_);
        (tail_ ? tail_->next : head_) = task;
        tail_ = task;
        wake_one = sleepers_ > 0 && !polled(lock);
    }
    // Counted only once the lock is free, so that a poller seeing it does not
    // find the lock still held and sleep on it.
    queued_.fetch_add(1, std::memory_order_release);
    if (wake_one) wake_.notify_one();
}

bool TaskScheduler::polled(const std::unique_lock<std::mutex>&) const {
    if (pollers_ == 0) return false;
    const auto seen = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(last_poll_.load(std::memory_order_relaxed)));
    return std::chrono::steady_clock::now() - seen < kPollerLost;
}

// Compared by id rather than marked in a thread-local variable: the core is a
// library loaded at run time, where each such variable is a dynamic TLS block
// per thread, which leak checkers at process exit trip over.
bool TaskScheduler::runs_on_this_thread() const {
    const std::thread::id self = std::this_thread::get_id();
    return std::find(worker_ids_.begin(), worker_ids_.end(), self) != worker_ids_.end();
}

void TaskScheduler::work() {
    while (Task* task = next_task()) {
        task->run();
        delete task;
    }
}

TaskScheduler::Task* TaskScheduler::next_task() {
    std::unique_lock lock(mutex_);
    Task* task = head_ ? pop(lock) : poll_for_task(lock);
    if (task) return task;
    ++sleepers_;
    wake_.wait(lock, [this] { return head_ || stopping_; });
    --sleepers_;
    return pop(lock);
}

TaskScheduler::Task* TaskScheduler::poll_for_task(std::unique_lock<std::mutex>& lock) {
    if (pollers_ >= options_.max_pollers || stopping_) return nullptr;
    ++pollers_;
    auto now = std::chrono::steady_clock::now();
    last_poll_.store(ticks(now), std::memory_order_relaxed);
    lock.unlock();
    const auto deadline = now + options_.poll_time;
    auto next_yield = now + kYieldEvery;
    for (int poll = 1;; ++poll) {
        // A poller never sleeps on the lock: whoever holds it is done in a moment.
        if (queued_.load(std::memory_order_acquire) > 0 && lock.try_lock()) {
            if (head_) break;
            lock.unlock();  // another worker took it
        }
        if (stopping_.load(std::memory_order_relaxed)) {
            lock.lock();
            break;
        }
        for (int i = 0; i < kPausesPerPoll; ++i) spin_pause();
        if (poll % kPollsPerClockCheck != 0) continue;
        now = std::chrono::steady_clock::now();
        last_poll_.store(ticks(now), std::memory_order_relaxed);
        if (now >= deadline) {
            lock.lock();
            break;
        }
        if (now >= next_yield) {
            std::this_thread::yield();
            next_yield = now + kYieldEvery;
        }
    }
    --pollers_;
    return head_ ? pop(lock) : nullptr;
}

TaskScheduler::Task* TaskScheduler::pop(std::unique_lock<std::mutex>& lock) {
    Task* task = head_;
    if (!task) return nullptr;
    head_ = task->next;
    if (!head_) tail_ = nullptr;
    queued_.fetch_sub(1, std::memory_order_relaxed);
    // Tasks that came while this worker polled woke nobody; with this worker
    // busy, the next one needs another.
    const bool wake_another = head_ && sleepers_ > 0 && !polled(lock);
    lock.unlock();
    if (wake_another) wake_.notify_one();
    return task;
}

}  // namespace quillfen::runtime
