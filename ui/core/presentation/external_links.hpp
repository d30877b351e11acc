#pragma once
// Web pages the screens may hand to the system's browser. Only the API-key
// pages of the three hosted services and the Ollama download page are ever
// opened, over http(s): a link found in an error text or a server's answer
// cannot make the application open anything else (a local file, another
// program's scheme, a look-alike page).

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ExternalLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ExternalLinks(QObject* parent = nullptr) : QObject(parent) {}

    static bool isAllowed(const QUrl& url);

    Q_INVOKABLE bool canOpen(const QString& url) const;
    // Opens an allowed page with the system's handler; false when the page
    // is not allowed or could not be opened.
    Q_INVOKABLE bool open(const QString& url) const;
    // The first "https://" address in a text (up to the next white space),
    // or the empty text.
    Q_INVOKABLE QString firstHttpsLink(const QString& text) const;
    Q_INVOKABLE QString ollamaDownloadPage() const;
};
