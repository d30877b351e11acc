#pragma once
// The chat objects as singletons of the application's QML module; each is
// the application's own instance, owned by C++.

#include <QtQml/qqml.h>

#include "features/chat/conversations.hpp"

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
