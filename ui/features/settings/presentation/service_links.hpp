#pragma once
// The services' key pages as the settings page writes them: without a
// scheme, the whole address or only the host.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ServiceLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString claudeKeyPage READ claudeKeyPage CONSTANT)
    Q_PROPERTY(QString geminiHost READ geminiHost CONSTANT)
    Q_PROPERTY(QString openAiKeyPage READ openAiKeyPage CONSTANT)

public:
    explicit ServiceLinks(QObject* parent = nullptr) : QObject(parent) {}

    static QString claudeKeyPage();
    static QString geminiHost();
    static QString openAiKeyPage();
};
