/*
 * Grants shared or exclusive access in request order, suspending coroutines that cannot have it
 * yet. A caller first tries to enter directly; failing that, it queues a wake function. A release
 * updates the state and lets grant_waiting hand the lock on, so a woken coroutine already holds it
 * and does not compete again. Wake functions run only after mutex_ is unlocked.
 */
#include "common/async_rw_lock.hpp"

#include <vector>

#include <asio/this_coro.hpp>

namespace quillfen {

asio::awaitable<void> RwLockCore::acquire(bool write) {
    {
        std::lock_guard guard(mutex_);
        // A non-empty queue holds back even readers, so none overtakes a waiting writer.
        const bool free_now = queue_.empty() && !writer_ && (!write || readers_ == 0);
        if (free_now) {
            if (write) {
                writer_ = true;
            } else {
                ++readers_;
            }
            co_return;
        }
    }
    auto resume_on = co_await asio::this_coro::executor;
    co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(
        [this, write, resume_on](auto handler) {
            // std::function needs a copyable callable, but the handler can only be moved, hence
            // the shared pointer.
            auto shared = std::make_shared<decltype(handler)>(std::move(handler));
            std::vector<std::function<void()>> wake;
            {
                std::lock_guard guard(mutex_);
                queue_.push_back({write, [shared, resume_on] { asio::post(resume_on, std::move(*shared)); }});
                // The holder may have let go between the fast path and here.
                grant_waiting(wake);
            }
            for (auto& w : wake) w();
        },
        asio::use_awaitable);
}

void RwLockCore::grant_waiting(std::vector<std::function<void()>>& wake) {
    // With read, read, write queued and no holders, both readers enter and the writer stays, as
    // readers_ is then 2.
    while (!queue_.empty() && !writer_) {
        Waiter& front = queue_.front();
        if (front.write) {
            if (readers_ != 0) break;
            writer_ = true;
        } else {
            ++readers_;
        }
        wake.push_back(std::move(front.wake));
        queue_.pop_front();
    }
}

void RwLockCore::unlock_shared() {
    std::vector<std::function<void()>> wake;
    {
        std::lock_guard guard(mutex_);
        --readers_;
        grant_waiting(wake);
    }
    for (auto& w : wake) w();
}

void RwLockCore::unlock() {
    std::vector<std::function<void()>> wake;
    {
        std::lock_guard guard(mutex_);
        writer_ = false;
        grant_waiting(wake);
    }
    for (auto& w : wake) w();
}

size_t RwLockCore::waiting() const {
    std::lock_guard guard(mutex_);
    return queue_.size();
}

}  // namespace quillfen
