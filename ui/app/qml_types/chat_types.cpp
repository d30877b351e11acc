#include "app/qml_types/chat_types.hpp"

#include "app/providers/chat_holders.hpp"
#include "app/qml_types/kept_for_qml.hpp"

Conversations* ConversationsForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(conversationsHolder); }

ChatSession* ChatSessionForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(chatSessionHolder); }
