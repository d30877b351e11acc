#pragma once
// The chat objects as types of the application's QML module: the
// application's own Conversations and ChatSession as singletons, owned by
// C++, the list models they hand out, and the chat input's rules (one per
// QML engine).

#include <QtQml/qqml.h>

#include "features/chat/chat_session.hpp"
#include "features/chat/conversations.hpp"
#include "features/chat/presentation/chat_input_rules.hpp"

class QJSEngine;
class QQmlEngine;

struct ConversationsForeign {
    Q_GADGET
    QML_FOREIGN(Conversations)
    QML_NAMED_ELEMENT(Conversations)
    QML_SINGLETON

public:
    static Conversations* create(QQmlEngine*, QJSEngine*);
};

struct ChatSessionForeign {
    Q_GADGET
    QML_FOREIGN(ChatSession)
    QML_NAMED_ELEMENT(ChatSession)
    QML_SINGLETON

public:
    static ChatSession* create(QQmlEngine*, QJSEngine*);
};

struct ChatMessagesModelForeign {
    Q_GADGET
    QML_FOREIGN(ChatMessagesModel)
    QML_NAMED_ELEMENT(ChatMessagesModel)
    QML_UNCREATABLE("given by the chat session")
};

struct ConversationListModelForeign {
    Q_GADGET
    QML_FOREIGN(ConversationListModel)
    QML_NAMED_ELEMENT(ConversationListModel)
    QML_UNCREATABLE("given by the conversations")
};

struct ChatInputRulesForeign {
    Q_GADGET
    QML_FOREIGN(ChatInputRules)
    QML_NAMED_ELEMENT(ChatInputRules)
    QML_SINGLETON
};
