#pragma once
// The core's asynchronous runtime: one worker thread per CPU running the
// asynchronous API functions as coroutines, plus a pool for blocking work such
// as file checks and reads. Created on first use and never torn down.

#include <exception>
#include <type_traits>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/use_future.hpp>

namespace quillfen::runtime {

asio::any_io_executor executor();
asio::thread_pool& blocking_pool();

// Runs `work` on the blocking pool and resumes the awaiting coroutine on its own
// executor with the result; an exception thrown by `work` is rethrown there.
template <typename F>
asio::awaitable<std::invoke_result_t<F>> run_blocking(F work) {
    using R = std::invoke_result_t<F>;
    static_assert(!std::is_void_v<R>, "run_blocking needs a value-returning function");
    auto resume_on = co_await asio::this_coro::executor;
    co_return co_await asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, R)>(
        [work = std::move(work), resume_on](auto handler) mutable {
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
        asio::use_awaitable);
}

// Runs a coroutine to completion from plain code, blocking the caller. For
// tests, benchmarks and tools only: the bridge never blocks on the runtime.
template <typename T>
T block_on(asio::awaitable<T> task) {
    auto future = asio::co_spawn(executor(), std::move(task), asio::use_future);
    return future.get();
}

}  // namespace quillfen::runtime
