#pragma once
// The settings feature's object as a singleton of the QML module.

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include "features/settings/settings.hpp"

struct SettingsForeign {
    Q_GADGET
    QML_FOREIGN(Settings)
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON

public:
    static Settings* create(QQmlEngine*, QJSEngine*);
};
