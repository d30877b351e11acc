#pragma once
// Runs the event loop until a coroutine task has ended and gives its result,
// or throws its exception (QCoro::waitFor would wait forever on a task that
// throws).

#include <QCoroTask>
#include <exception>
#include <optional>
#include <stdexcept>

#include "event_wait.hpp"

namespace task_wait_detail {

template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T>* result, std::exception_ptr* error, bool* done) {
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline QCoro::Task<> settleVoid(QCoro::Task<> task, std::exception_ptr* error, bool* done) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

}  // namespace task_wait_detail

template <class T>
T waitForTask(QCoro::Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    task_wait_detail::settle(std::move(task), &result, &error, &done);
    if (!processEventsUntil([&done] { return done; })) {
        throw std::runtime_error("the task did not end");
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*result);
}

inline void waitForTask(QCoro::Task<> task) {
    std::exception_ptr error;
    bool done = false;
    task_wait_detail::settleVoid(std::move(task), &error, &done);
    if (!processEventsUntil([&done] { return done; })) {
        throw std::runtime_error("the task did not end");
    }
    if (error) {
        std::rethrow_exception(error);
    }
}
