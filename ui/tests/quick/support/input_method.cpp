/*
 * Sends input method events straight to the given item, which has handled them by the time the
 * call returns; compose carries only pre-edit text, commit only final text.
 */
#include "input_method.hpp"

#include <QCoreApplication>
#include <QInputMethodEvent>

void TestInputMethod::compose(QQuickItem* item, const QString& preedit) const {
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(item, &event);
}

void TestInputMethod::commit(QQuickItem* item, const QString& text) const {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(item, &event);
}
