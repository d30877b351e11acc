#pragma once
// States that the screens may also replace as a whole: the context
// builder's conversation and the settings page's MCP-only switch.

#include <QList>

#include "core/state/state_notifier.hpp"
#include "features/chat/domain/message.hpp"

template <class T>
class SettableNotifier : public StateNotifier<T> {
public:
    explicit SettableNotifier(T initial) : StateNotifier<T>(std::move(initial)) {}
    void set(T next) { this->setState(std::move(next)); }
};

// A list of messages in display order.
class MessagesNotifier : public SettableNotifier<QList<Message>> {
public:
    MessagesNotifier() : SettableNotifier(QList<Message>{}) {}
    void addMessage(const Message& message);
    void clear() { set({}); }
};

class ContextBuilderMessagesNotifier : public MessagesNotifier {
public:
    // Every message with that id gets the new content, all else unchanged.
    void updateMessage(const QString& id, const QString& content);
};
