/*
 * Keeps the questions in a queue, oldest first, and treats the front one as the question being
 * shown.
 */
#include "core/presentation/dialogs.hpp"

void Dialogs::ask(const QVariantMap& options, const QJSValue& onAnswer) {
    questions_.push_back({options, onAnswer});
    if (questions_.size() == 1) {
        emit currentChanged();
    }
}

void Dialogs::answer(const QJSValue& value) {
    if (questions_.empty()) {
        return;
    }
    // Off the queue before its callback runs, so a question asked from the callback joins the
    // remaining ones.
    Question answered = std::move(questions_.front());
    questions_.pop_front();
    emit currentChanged();
    if (answered.onAnswer.isCallable()) {
        answered.onAnswer.call({value});
    }
}
