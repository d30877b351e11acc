// The core's runtime: coroutines spawned on it run on its workers, and its
// executor serves timers.

#include "common/runtime.hpp"

#include <chrono>
#include <thread>

#include <asio/steady_timer.hpp>
#include <gtest/gtest.h>

namespace quillfen::runtime {
namespace {

using namespace std::chrono_literals;

// The thread id is taken after the wait, so it names the thread that resumed the coroutine. Even
// an expiry of 0ms goes through the executor.
asio::awaitable<std::thread::id> thread_after_a_timer() {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    timer.expires_after(0ms);
    co_await timer.async_wait(asio::use_awaitable);
    co_return std::this_thread::get_id();
}

TEST(Runtime, ATimerOfItsExecutorFiresAndResumesTheCoroutine) {
    auto resumed_on = spawn(thread_after_a_timer());
    ASSERT_EQ(resumed_on.wait_for(20s), std::future_status::ready);
    // The test thread only waits on the future, so the coroutine must have resumed elsewhere.
    EXPECT_NE(resumed_on.get(), std::this_thread::get_id());
}

// The value passes from the lambda through run_blocking's awaitable to block_on.
asio::awaitable<int> answer_from_the_blocking_pool() {
    co_return co_await run_blocking([] { return 42; });
}

TEST(Runtime, BlockingWorkHandsItsValueBack) { EXPECT_EQ(block_on(answer_from_the_blocking_pool()), 42); }

}  // namespace
}  // namespace quillfen::runtime
