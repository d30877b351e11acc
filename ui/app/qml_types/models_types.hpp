#pragma once
// The model feature's objects as singletons of the QML module: the model
// selection and the API keys, each the application's one instance.

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "features/models/api_keys.hpp"
#include "features/models/model_selection.hpp"

struct ModelSelectionForeign {
    Q_GADGET
    QML_FOREIGN(ModelSelection)
    QML_NAMED_ELEMENT(ModelSelection)
    QML_SINGLETON

public:
    static ModelSelection* create(QQmlEngine*, QJSEngine*);
};

struct ApiKeysForeign {
    Q_GADGET
    QML_FOREIGN(ApiKeys)
    QML_NAMED_ELEMENT(ApiKeys)
    QML_SINGLETON

public:
    static ApiKeys* create(QQmlEngine*, QJSEngine*);
};
