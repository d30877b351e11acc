#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for the model clients' tests. It
// records every request and answers by path with a scripted response whose
// body pieces are written one by one (chunked), so that a client sees them
// arrive in separate reads.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <functional>

struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // path and query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of a header, its name compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

struct ScriptedResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QList<QByteArray> pieces;    // body pieces, each written on its own
    bool answer = true;          // false: read the request and never answer
    bool dropMidBody = false;    // close the connection after the pieces, before the chunked body's last chunk
};

class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    FakeHttpServer();

    using Responder = std::function<ScriptedResponse(const RecordedRequest& request)>;

    QString baseUrl() const;
    // Answers requests to path (the target without its query).
    void route(const QByteArray& path, ScriptedResponse response);
    // Answers each request to path as responder decides from the request.
    void route(const QByteArray& path, Responder responder);
    const QList<RecordedRequest>& requests() const { return requests_; }
    int openConnections() const { return openConnections_; }

    // An address on which nothing listens.
    static QString refusingBaseUrl();

signals:
    void requestReceived();
    void connectionClosed();

private:
    void onConnection();
    void serve(QTcpSocket* socket);
    void writePieces(QTcpSocket* socket, ScriptedResponse response, int next);

    QTcpServer server_;
    QMap<QByteArray, Responder> routes_;
    QList<RecordedRequest> requests_;
    int openConnections_ = 0;
};

// A server-sent events body: one "data: " line and a blank line per payload.
QByteArray sseEvent(const QByteArray& payload);
