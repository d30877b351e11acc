#pragma once
// Drives an input method in screen tests: composes text in an item the way
// an input method for Chinese or Japanese does (pre-edit text not yet
// committed), then commits it.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class TestInputMethod : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TestInputMethod(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void compose(QQuickItem* item, const QString& preedit) const;
    Q_INVOKABLE void commit(QQuickItem* item, const QString& text) const;
};
