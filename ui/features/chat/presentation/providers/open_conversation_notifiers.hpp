#pragma once
// The open conversation and the messages the screens show of it.

#include <QList>
#include <optional>

#include "core/state/state_notifier.hpp"
#include "features/chat/domain/conversation.hpp"
#include "features/chat/domain/message.hpp"

// A state that the screens may also replace as a whole.
template <class T>
class SettableNotifier : public StateNotifier<T> {
public:
    explicit SettableNotifier(T initial) : StateNotifier<T>(std::move(initial)) {}
    void set(T next) { this->setState(std::move(next)); }
};

class CurrentConversationNotifier : public SettableNotifier<std::optional<Conversation>> {
public:
    CurrentConversationNotifier() : SettableNotifier(std::nullopt) {}
};

// A list of messages in display order.
class MessagesNotifier : public SettableNotifier<QList<Message>> {
public:
    MessagesNotifier() : SettableNotifier(QList<Message>{}) {}
    void addMessage(const Message& message);
    void clear() { set({}); }
};

using ConversationMessagesNotifier = MessagesNotifier;

class ContextBuilderMessagesNotifier : public MessagesNotifier {
public:
    // Every message with that id gets the new content, all else unchanged.
    void updateMessage(const QString& id, const QString& content);
};
