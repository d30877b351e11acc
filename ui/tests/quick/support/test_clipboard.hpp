#pragma once
// The system clipboard's text, for screen tests that check what was copied.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class TestClipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TestClipboard(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString text() const;
    Q_INVOKABLE void clear();
};
