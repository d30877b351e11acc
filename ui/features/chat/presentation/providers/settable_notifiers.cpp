/*
 * Changes a message list by altering a copy and setting that as the whole new state, so watchers
 * never see a half-made change.
 */
#include "features/chat/presentation/providers/settable_notifiers.hpp"

void MessagesNotifier::addMessage(const Message& message) {
    QList<Message> next = state();
    next.append(message);
    set(std::move(next));
}

void ContextBuilderMessagesNotifier::updateMessage(const QString& id, const QString& content) {
    QList<Message> next = state();
    for (Message& message : next) {
        if (message.id == id) {
            message.content = content;
        }
    }
    set(std::move(next));
}
