#pragma once
// The application's context builder as a singleton of the QML module, owned
// by C++.

#include <QtQml/qqml.h>

#include "features/context_builder/context_builder.hpp"

class QJSEngine;
class QQmlEngine;

struct ContextBuilderForeign {
    Q_GADGET
    QML_FOREIGN(ContextBuilder)
    QML_NAMED_ELEMENT(ContextBuilder)
    QML_SINGLETON

public:
    static ContextBuilder* create(QQmlEngine*, QJSEngine*);
};
