#pragma once
// Web pages the screens may hand to the system's browser. Only the pages it
// is made with (the application gives the API-key pages of the three hosted
// services and the Ollama download page) are ever opened, over http(s): a
// link found in an error text or a server's answer cannot make the
// application open anything else (a local file, another program's scheme, a
// look-alike page).

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <utility>

#include "core/presentation/from_application.hpp"

class QJSEngine;
class QQmlEngine;

struct ExternalPages {
    QList<QUrl> keyPages;  // where the user gets a key for a hosted service
    QUrl ollamaDownload;
};

class ExternalLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One for each QML engine, over the pages the application allows.
    static ExternalLinks* create(QQmlEngine*, QJSEngine*) { return new ExternalLinks(*FromApplication<ExternalPages>::get()); }

    explicit ExternalLinks(ExternalPages pages, QObject* parent = nullptr)
        : QObject(parent), pages_(std::move(pages)) {}

    Q_INVOKABLE bool canOpen(const QString& url) const;
    // Opens an allowed page with the system's handler; false when the page
    // is not allowed or could not be opened.
    Q_INVOKABLE bool open(const QString& url) const;
    // The first "https://" address in a text (up to the next white space),
    // or the empty text.
    Q_INVOKABLE QString firstHttpsLink(const QString& text) const;
    Q_INVOKABLE QString ollamaDownloadPage() const { return pages_.ollamaDownload.toString(); }

private:
    bool isAllowed(const QUrl& url) const;

    ExternalPages pages_;
};
