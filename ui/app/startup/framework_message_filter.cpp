/*
 * Sits between Qt's logging and the handler installed before it, replacing one known assertion
 * with a short note.
 */
#include "app/startup/framework_message_filter.hpp"

#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler == nullptr) {
        return;
    }
    if (isKnownCapsLockAssertion(message)) {
        previousHandler(QtInfoMsg, context, QStringLiteral("⚠️ Ignoring known Caps Lock keyboard state assertion"));
        return;
    }
    previousHandler(type, context, message);
}

}  // namespace

// All three fragments must occur, so other key assertions still get through.
bool isKnownCapsLockAssertion(const QString& message) {
    return message.contains(u"_pressedKeys.containsKey") && message.contains(u"KeyUpEvent") &&
           message.contains(u"Caps Lock");
}

void installFrameworkMessageFilter() {
    QtMessageHandler previous = qInstallMessageHandler(filterMessage);
    // On a second installation Qt gives back this filter itself; storing it would make
    // filterMessage call itself without end.
    if (previous != filterMessage) {
        previousHandler = previous;
    }
}
