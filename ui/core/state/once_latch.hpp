#pragma once
// A latch that opens once. Coroutines that await it before it opens are
// resumed when it opens, in the order in which they arrived (also those that
// arrive while the earlier ones are being resumed); awaiting an open latch
// does not suspend. Holders use it to hold operations back until their
// first load has ended.

#include <coroutine>
#include <deque>

class OnceLatch {
public:
    OnceLatch() = default;
    OnceLatch(const OnceLatch&) = delete;
    OnceLatch& operator=(const OnceLatch&) = delete;

    bool isOpen() const { return open_; }

    void open() {
        if (open_ || opening_) {
            return;
        }
        opening_ = true;
        while (!waiting_.empty()) {
            const std::coroutine_handle<> next = waiting_.front();
            waiting_.pop_front();
            next.resume();
        }
        opening_ = false;
        open_ = true;
    }

    auto operator co_await() {
        struct Awaiter {
            OnceLatch& latch;
            bool await_ready() const noexcept { return latch.open_; }
            void await_suspend(std::coroutine_handle<> waiter) { latch.waiting_.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    std::deque<std::coroutine_handle<>> waiting_;
    bool opening_ = false;
    bool open_ = false;
};
