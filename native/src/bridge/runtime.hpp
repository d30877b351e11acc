#pragma once
// The core's asynchronous runtime: one worker thread per CPU running the
// asynchronous API functions as coroutines, plus a pool for blocking work such
// as file checks and reads. Created on first use and never torn down.

#include <exception>
#include <future>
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

// Runs `work` on the blocking pool and resumes the awaiting coroutine on its own
// executor with the result; an exception thrown by `work` is rethrown there.
// (Deliberately not a coroutine itself: g++ 12 destroys by-value coroutine
// parameters that are moved into a lambda twice.)
template <typename F>
asio::awaitable<std::invoke_result_t<F>> run_blocking(F work) {
    using R = std::invoke_result_t<F>;
    static_assert(!std::is_void_v<R> && std::is_default_constructible_v<R>,
                  "run_blocking needs a default-constructible result");
    return asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, R)>(
        [](auto handler, F work) {
            auto resume_on = asio::get_associated_executor(handler);
            asio::post(blocking_pool(), [work = std::move(work), resume_on, handler = std::move(handler)]() mutable {
                std::exception_ptr failure;
                R value{};
                try {
                    value = work();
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
