#pragma once
// Awaiting nextEventLoopTurn() suspends the coroutine and resumes it from
// the event loop: what follows runs as a separate task, after the caller has
// got its answer.

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>

inline auto nextEventLoopTurn() {
    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{};
}
