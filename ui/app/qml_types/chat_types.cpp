#include "app/qml_types/chat_types.hpp"

#include <QJSEngine>

#include "app/providers/chat_holders.hpp"

namespace {

template <class T>
T* applicationOwned(const Provider<T>& holder) {
    T* object = ProviderContainer::root().read(holder).get();
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

}  // namespace

Conversations* ConversationsForeign::create(QQmlEngine*, QJSEngine*) { return applicationOwned(conversationsHolder); }

ChatSession* ChatSessionForeign::create(QQmlEngine*, QJSEngine*) { return applicationOwned(chatSessionHolder); }
