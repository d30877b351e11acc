// The scheduler that runs the core's asynchronous tasks: every task runs, a
// task never waits on a worker that is busy or has lost its core, dispatch
// runs at once only on a worker, and an idle scheduler sleeps.

#include "common/task_scheduler.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <thread>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/dispatch.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <gtest/gtest.h>

namespace quillfen::runtime {
namespace {

using namespace std::chrono_literals;

// Generous: only reached when something is stuck.
constexpr auto kStuck = 20s;

template <typename Done>
bool eventually(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + kStuck;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::yield();
    }
    return true;
}

struct Shape {
    const char* name;
    SchedulerOptions options;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// Polling and sleeping workers in the combinations that matter: nobody polls,
// one poller, every worker polls.
const Shape kShapes[] = {
    {"sleepers only", {2, 0, 0us}},
    {"one poller", {2, 1, 500us}},
    {"all polling", {3, 3, 500us}},
};

class EveryShape : public ::testing::TestWithParam<Shape> {
protected:
    asio::io_context io;
};

TEST_P(EveryShape, RunsEveryTaskPostedFromSeveralThreads) {
    TaskScheduler scheduler(io, GetParam().options);
    asio::any_io_executor executor(scheduler.executor());
    constexpr int kThreads = 4;
    constexpr int kTasksEach = 2000;
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < kTasksEach; ++i) asio::post(executor, [&ran] { ran.fetch_add(1); });
        });
    }
    for (std::thread& poster : posters) poster.join();
    EXPECT_TRUE(eventually([&] { return ran.load() == kThreads * kTasksEach; })) << ran.load();
}

// The worker that takes the first task is held until the second task runs, so
// the second must reach another worker, polling or asleep.
TEST_P(EveryShape, ATaskPostedWhileTheOnlyAwakeWorkerIsBusyStillRuns) {
    TaskScheduler scheduler(io, GetParam().options);
    asio::any_io_executor executor(scheduler.executor());
    for (int round = 0; round < 200; ++round) {
        std::promise<void> second_ran;
        std::shared_future<void> released = second_ran.get_future().share();
        std::promise<bool> first_done;
        auto first = first_done.get_future();
        asio::post(executor, [released, &first_done] {
            first_done.set_value(released.wait_for(kStuck) == std::future_status::ready);
        });
        asio::post(executor, [&second_ran] { second_ran.set_value(); });
        ASSERT_TRUE(first.get()) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

TEST(TaskScheduler, EveryWorkerSleepsOnceTheWorkIsDone) {
    asio::io_context io;
    TaskScheduler scheduler(io, {3, 2, 1ms});
    asio::any_io_executor executor(scheduler.executor());
    std::atomic<int> ran{0};
    for (int i = 0; i < 100; ++i) asio::post(executor, [&ran] { ran.fetch_add(1); });
    ASSERT_TRUE(eventually([&] { return ran.load() == 100; }));
    EXPECT_TRUE(eventually([&] { return scheduler.sleeping_workers() == 3; })) << scheduler.sleeping_workers();
}

// Where a function given to the executor runs: on the calling thread before
// the call returns, or later on a worker.
struct Ran {
    std::thread::id thread;
    bool caller_returned;
};

template <typename Submit>
Ran submit_and_see(const asio::any_io_executor& executor, Submit submit) {
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto ran = std::make_shared<std::promise<Ran>>();
    submit(executor, [returned, ran] { ran->set_value({std::this_thread::get_id(), returned->load()}); });
    returned->store(true);
    return ran->get_future().get();
}

TEST(TaskScheduler, DispatchRunsAtOnceOnlyOnAWorker) {
    asio::io_context io;
    TaskScheduler scheduler(io, {2, 1, 500us});
    asio::any_io_executor executor(scheduler.executor());
    auto dispatch = [](const auto& e, auto f) { asio::dispatch(e, std::move(f)); };
    auto post = [](const auto& e, auto f) { asio::post(e, std::move(f)); };

    const Ran from_outside = submit_and_see(executor, dispatch);
    EXPECT_NE(from_outside.thread, std::this_thread::get_id());

    std::promise<std::pair<Ran, std::thread::id>> on_worker;
    asio::post(executor, [&] { on_worker.set_value({submit_and_see(executor, dispatch), std::this_thread::get_id()}); });
    const auto [dispatched, worker] = on_worker.get_future().get();
    EXPECT_EQ(dispatched.thread, worker);
    EXPECT_FALSE(dispatched.caller_returned);

    // Post always queues: if the posting worker runs the function itself, it
    // does so after the post returned.
    std::promise<std::pair<Ran, std::thread::id>> posted_on_worker;
    asio::post(executor, [&] {
        posted_on_worker.set_value({submit_and_see(executor, post), std::this_thread::get_id()});
    });
    const auto [posted, poster] = posted_on_worker.get_future().get();
    EXPECT_TRUE(posted.thread != poster || posted.caller_returned);
}

}  // namespace
}  // namespace quillfen::runtime
