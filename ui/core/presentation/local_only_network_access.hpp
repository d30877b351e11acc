#pragma once
// The QML engine's network access: only the application's own resources
// (qrc:, file:, data:) load; every other address is refused before any
// connection is made, so nothing shown on a page can fetch from the network.

#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

bool isLocalResource(const QUrl& url);

class LocalOnlyNetworkAccessFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};
