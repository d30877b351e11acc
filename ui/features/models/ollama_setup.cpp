/*
 * Runs one status check at construction and another per checkAgain(), each with its own number,
 * and shows an answer only if no later check has begun.
 */
#include "features/models/ollama_setup.hpp"

#include <QPointer>

#include "core/errors/failure_text.hpp"

OllamaSetup::OllamaSetup(StatusCheck check, QObject* parent) : QObject(parent), check_(std::move(check)) {
    checkAgain();
}

void OllamaSetup::checkAgain() {
    show(AsyncValue<OllamaStatus>::loading());
    check(++latestCheck_);
}

QCoro::Task<> OllamaSetup::check(quint64 request) {
    // The object may be destroyed while the check is awaited, so afterwards its members are
    // reached only through this guarded pointer.
    QPointer<OllamaSetup> self(this);
    AsyncValue<OllamaStatus> status;
    try {
        QCoro::Task<OllamaStatus> checking = check_();
        status = AsyncValue<OllamaStatus>::data(co_await std::move(checking));
    } catch (...) {
        status = AsyncValue<OllamaStatus>::failure(asyncErrorText(std::current_exception()));
    }
    // A check started since has the newer answer.
    if (self && self->latestCheck_ == request) {
        self->show(std::move(status));
    }
}

void OllamaSetup::show(AsyncValue<OllamaStatus> status) {
    // Views are compared, not statuses, so a change that alters nothing on screen emits no signal.
    const OllamaSetupView before = view();
    status_ = std::move(status);
    if (view() != before) {
        emit viewChanged();
    }
}
