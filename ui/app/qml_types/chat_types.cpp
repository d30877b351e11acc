/*
 * Hands QML the application's existing chat objects instead of making new ones, marked as
 * C++-owned first.
 */
#include "app/qml_types/chat_types.hpp"

#include "app/qml_types/kept_for_qml.hpp"
#include "app/wiring/application_objects.hpp"

Conversations* ConversationsForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(applicationObjects().conversations()); }

ChatSession* ChatSessionForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(applicationObjects().chatSession()); }
