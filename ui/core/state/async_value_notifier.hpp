#pragma once
// The state of an asynchronous holder: loading until its task ends, then the
// value or the error's text. A holder made anew (after an invalidation)
// starts its task again.

#include <QPointer>
#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>
#include <utility>

#include "core/errors/failure_text.hpp"
#include "core/state/state_notifier.hpp"

template <class T>
struct AsyncValue {
    enum class Status { loading, data, error };
    Status status = Status::loading;
    std::optional<T> value;
    QString error;

    static AsyncValue loading() { return {}; }
    static AsyncValue data(T value) { return {Status::data, std::move(value), {}}; }
    static AsyncValue failure(QString error) { return {Status::error, std::nullopt, std::move(error)}; }

    bool isLoading() const { return status == Status::loading; }
};

template <class T>
class AsyncValueNotifier : public StateNotifier<AsyncValue<T>> {
public:
    // Runs task and takes its result as the state.
    explicit AsyncValueNotifier(QCoro::Task<T> task) : StateNotifier<AsyncValue<T>>(AsyncValue<T>::loading()) {
        settle(std::move(task));
    }
    // A holder whose state is already known (one that mirrors another).
    explicit AsyncValueNotifier(AsyncValue<T> state) : StateNotifier<AsyncValue<T>>(std::move(state)) {}

private:
    QCoro::Task<> settle(QCoro::Task<T> task) {
        QPointer<AsyncValueNotifier> self(this);
        AsyncValue<T> next;
        try {
            next = AsyncValue<T>::data(co_await std::move(task));
        } catch (...) {
            next = AsyncValue<T>::failure(asyncErrorText(std::current_exception()));
        }
        if (self) {
            self->setState(std::move(next));
        }
    }
};
