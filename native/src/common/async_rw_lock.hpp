#pragma once
// An asynchronous read-write lock for coroutines on the runtime. Access is
// granted in the order it was asked for: a waiting writer holds back every
// reader that asks after it. Guards may be held across co_await and released
// on any thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

namespace quillfen {

class RwLockCore {
public:
    asio::awaitable<void> lock_shared() { return acquire(false); }
    asio::awaitable<void> lock() { return acquire(true); }
    void unlock_shared();
    void unlock();

    // Number of callers waiting; lets tests wait for a queued writer without sleeping.
    size_t waiting() const;

private:
    asio::awaitable<void> acquire(bool write);
    // Under mutex_: hands the lock to the waiters at the front of the queue.
    void grant_waiting(std::vector<std::function<void()>>& wake);

    struct Waiter {
        bool write;
        std::function<void()> wake;
    };
    mutable std::mutex mutex_;
    size_t readers_ = 0;
    bool writer_ = false;
    std::deque<Waiter> queue_;
};

template <typename T>
class AsyncRwLock {
public:
    template <bool Exclusive>
    class Guard {
    public:
        Guard(Guard&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
        Guard& operator=(Guard&&) = delete;
        ~Guard() { release(); }

        void release() {
            if (!lock_) return;
            if constexpr (Exclusive) {
                lock_->core_.unlock();
            } else {
                lock_->core_.unlock_shared();
            }
            lock_ = nullptr;
        }

        std::conditional_t<Exclusive, T&, const T&> operator*() const { return lock_->value_; }
        std::conditional_t<Exclusive, T*, const T*> operator->() const { return &lock_->value_; }

    private:
        friend class AsyncRwLock;
        explicit Guard(AsyncRwLock* lock) : lock_(lock) {}
        AsyncRwLock* lock_;
    };
    using ReadGuard = Guard<false>;
    using WriteGuard = Guard<true>;

    AsyncRwLock() = default;
    explicit AsyncRwLock(T value) : value_(std::move(value)) {}

    asio::awaitable<ReadGuard> read() {
        co_await core_.lock_shared();
        co_return ReadGuard(this);
    }
    asio::awaitable<WriteGuard> write() {
        co_await core_.lock();
        co_return WriteGuard(this);
    }

    size_t waiting() const { return core_.waiting(); }

private:
    RwLockCore core_;
    T value_{};
};

}  // namespace quillfen
