#pragma once
// The models installed on the local Ollama server, as its GET /api/tags lists
// them: the one request and the one reading of its answer that the set-up
// checks, the model list and the client share. Each waits for the answer its
// own way: the client's stream ends the request when it is cancelled, the
// model list's fetches end with the list, and a status check outlives its
// service.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

struct ListedModel {
    QString name;                     // as the server knows it, with its tag
    std::optional<qint64> sizeBytes;  // absent when the server gave none it could read

    // The name without ":latest", the tag the server gives a model pulled
    // without one.
    QString shortName() const;
};

struct ModelList {
    std::vector<ListedModel> models;  // in the server's order
    // An entry was left out: it was not an object, or its name was not text.
    bool namelessEntries = false;
    // A model's size was not a whole number of bytes (it has none here).
    bool unreadableSizes = false;
};

// Sends the request; a time-out, when given, ends it without an answer.
QNetworkReply* requestModelList(QNetworkAccessManager& client, const QString& baseUrl,
                                std::optional<std::chrono::milliseconds> timeout = std::nullopt);

// The list in the body of an answer with status 200. Throws
// std::runtime_error ("FormatException: ...") on a body that is not a JSON
// object or has no "models" list: only a list that is there and empty says
// that nothing is installed.
ModelList readModelList(const QByteArray& body);
