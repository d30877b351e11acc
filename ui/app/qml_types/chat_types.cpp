#include "app/qml_types/chat_types.hpp"

#include <QJSEngine>

#include "app/providers/chat_holders.hpp"

Conversations* ConversationsForeign::create(QQmlEngine*, QJSEngine*) {
    Conversations* conversations = ProviderContainer::root().read(conversationsHolder).get();
    QJSEngine::setObjectOwnership(conversations, QJSEngine::CppOwnership);
    return conversations;
}
