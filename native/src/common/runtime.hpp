#pragma once
// The core's asynchronous runtime: one worker thread per CPU running the
// asynchronous API functions as coroutines (see task_scheduler.hpp), timers and
// I/O, plus a pool for blocking work such as file checks and reads. Created on
// first use and never torn down.

#include <exception>
#include <future>
#include <optional>
#include <type_traits>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/detached.hpp>

namespace quillfen::runtime {

asio::any_io_executor executor();
asio::thread_pool& blocking_pool();

namespace detail {

// Runs `work` on the blocking pool and completes on the awaiting coroutine's
// executor. The value travels in an optional, so any result type works; an
// exception thrown by `work` is rethrown in the awaiting coroutine.
// (Deliberately not a coroutine: g++ 12 destroys by-value coroutine
// parameters that are moved into a lambda twice.)
template <typename F, typename R = std::invoke_result_t<F&>>
asio::awaitable<std::optional<R>> offload(F work) {
    return asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, std::optional<R>)>(
        [](auto handler, F work) {
            auto resume_on = asio::get_associated_executor(handler);
            asio::post(blocking_pool(), [work = std::move(work), resume_on, handler = std::move(handler)]() mutable {
                std::exception_ptr failure;
                std::optional<R> value;
                try {
                    value.emplace(work());
                } catch (...) {
                    failure = std::current_exception();
                }
                asio::post(resume_on, [handler = std::move(handler), failure, value = std::move(value)]() mutable {
                    handler(failure, std::move(value));
                });
            });
        },
        asio::use_awaitable, std::move(work));
}

template <typename R>
asio::awaitable<R> unwrap(asio::awaitable<std::optional<R>> pending) {
    std::optional<R> value = co_await std::move(pending);
    co_return std::move(*value);
}

}  // namespace detail

// Runs `work` on the blocking pool and resumes the awaiting coroutine on its
// own executor with the result; an exception thrown by `work` is rethrown there.
template <typename F>
asio::awaitable<std::invoke_result_t<F&>> run_blocking(F work) {
    static_assert(!std::is_void_v<std::invoke_result_t<F&>>, "run_blocking needs a value-returning function");
    return detail::unwrap(detail::offload(std::move(work)));
}

// Starts a coroutine on the runtime and gives its outcome as a future. For
// tests, benchmarks and tools only: the bridge never waits on the runtime.
template <typename T>
std::future<T> spawn(asio::awaitable<T> task) {
    std::promise<T> promise;
    std::future<T> future = promise.get_future();
    auto run = [](asio::awaitable<T> task, std::promise<T> promise) -> asio::awaitable<void> {
        try {
            promise.set_value(co_await std::move(task));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    };
    asio::co_spawn(executor(), run(std::move(task), std::move(promise)), asio::detached);
    return future;
}

// Runs a coroutine to completion, blocking the caller (tests and tools only).
template <typename T>
T block_on(asio::awaitable<T> task) {
    return spawn(std::move(task)).get();
}

}  // namespace quillfen::runtime
