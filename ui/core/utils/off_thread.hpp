#pragma once
// Runs blocking work (file reads and writes) on Qt's thread pool and resumes
// the awaiting coroutine on its own thread with the result, which may be of a
// type that can only be moved. An exception thrown by the work is rethrown in
// the awaiting coroutine, whatever its type.

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <type_traits>
#include <variant>

namespace off_thread_detail {

template <class R>
using Outcome = std::variant<R, std::exception_ptr>;

template <class R>
QCoro::Task<R> resultOf(QFuture<Outcome<R>> future) {
    // Awaited bare and then taken out, never copied: a result that owns
    // something (a prepared write's temporary file) has one owner, the
    // awaiting coroutine.
    co_await QFuture<void>(future);
    Outcome<R> outcome = future.takeResult();
    if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*failure);
    }
    co_return std::move(std::get<R>(outcome));
}

}  // namespace off_thread_detail

// Not a coroutine itself: the work is moved into the pool's task at once.
template <class F>
QCoro::Task<std::invoke_result_t<F&>> offThread(F work) {
    using R = std::invoke_result_t<F&>;
    return off_thread_detail::resultOf<R>(
        QtConcurrent::run([work = std::move(work)]() mutable -> off_thread_detail::Outcome<R> {
            try {
                return work();
            } catch (...) {
                return std::current_exception();
            }
        }));
}
