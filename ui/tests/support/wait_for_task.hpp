#pragma once
// Runs the event loop until a task has finished and gives its value, or
// raises the exception the task ended with.

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "event_wait.hpp"

template <class T>
T waitForTask(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
            } else {
                result = co_await std::move(task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done) {
        loop.exec();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

// Runs the event loop until task has finished, at most for the guard time of
// processEventsUntil; gives its value, or none when it has not finished (a
// task that may never end does not hang the test).
template <class T>
std::optional<T> valueWithinGuardTime(QCoro::Task<T> task) {
    auto result = std::make_shared<std::optional<T>>();
    // Everything the waiting coroutine uses lives in its own frame, so that
    // it may outlive this call.
    const auto await = [](QCoro::Task<T> awaited, std::shared_ptr<std::optional<T>> into) -> QCoro::Task<> {
        *into = co_await std::move(awaited);
    };
    auto waiting = await(std::move(task), result);
    processEventsUntil([&result] { return result->has_value(); });
    return *result;
}
