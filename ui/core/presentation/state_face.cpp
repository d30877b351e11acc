/*
 * Runs a face's actions and sends whatever they throw to fail, while pendingTasks_ counts the
 * asynchronous ones so that busyChanged marks the first start and the last end.
 */
#include "core/presentation/state_face.hpp"

#include <QPointer>

#include "core/errors/failure_text.hpp"

void StateFace::clearError() {
    if (!errorText_.isEmpty()) {
        errorText_.clear();
        emit errorTextChanged();
    }
}

void StateFace::run(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        fail(std::current_exception());
    }
}

void StateFace::runTask(QCoro::Task<> task) {
    // Counted before settle, which may end at once and count down again; two overlapping tasks go
    // 1, 2, 1, 0 and emit twice.
    if (++pendingTasks_ == 1) {
        emit busyChanged();
    }
    settle(std::move(task));
}

QCoro::Task<> StateFace::settle(QCoro::Task<> task) {
    QPointer<StateFace> self(this);
    std::exception_ptr error;
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    // The face may be destroyed during the wait, so its members come after this check.
    if (!self) {
        co_return;
    }
    if (error) {
        self->fail(error);
    }
    if (--self->pendingTasks_ == 0) {
        emit self->busyChanged();
    }
}

void StateFace::fail(std::exception_ptr error) {
    errorText_ = asyncErrorText(error);
    emit errorTextChanged();
    emit failed(errorText_);
}
