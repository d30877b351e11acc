#pragma once
// The settings feature's object as a singleton of the QML module, and the
// API-key card that each settings card makes for itself.

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "features/settings/api_key_card.hpp"
#include "features/settings/settings.hpp"

struct SettingsForeign {
    Q_GADGET
    QML_FOREIGN(Settings)
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON

public:
    static Settings* create(QQmlEngine*, QJSEngine*);
};

struct ApiKeyCardForeign {
    Q_GADGET
    QML_FOREIGN(ApiKeyCard)
    QML_NAMED_ELEMENT(ApiKeyCard)
};
