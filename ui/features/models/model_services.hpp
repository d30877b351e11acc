#pragma once
// The model service table as the screens read it: every service's id in the
// picker's order, the hosted ones (those with a key), and how each looks, so
// that no screen spells a service's name, icon or colour itself.

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ModelServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList ids READ ids CONSTANT)
    Q_PROPERTY(QStringList hosted READ hosted CONSTANT)

public:
    explicit ModelServices(QObject* parent = nullptr) : QObject(parent) {}

    static QStringList ids();
    static QStringList hosted();
    // name, menuName, tagLine, hosted, icon, colour, markIcon and markColour
    // of the service; the first service's for an unknown id.
    Q_INVOKABLE QVariantMap look(const QString& id) const;
};
