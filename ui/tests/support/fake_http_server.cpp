/*
 * Serves scripted HTTP responses on a local port from the Qt event loop. A new connection is wired
 * to serve, which cuts complete requests out of the received bytes, records them, finds the route
 * by path and writes the head; writePieces then sends the body in timed chunks. Bytes of an
 * unfinished request wait in a property of their socket, so connections do not mix, while routes
 * and recorded requests are common to them.
 */
#include "fake_http_server.hpp"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Time between two body pieces, so that they leave as separate writes.
constexpr int kPieceIntervalMs = 3;

QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

}  // namespace

// Returns the first match, ignoring case. A missing header and an empty one both give an empty
// array; hasHeader tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

FakeHttpServer::FakeHttpServer() {
    // Port 0 lets the system pick a free port, which baseUrl reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
}

QString FakeHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void FakeHttpServer::route(const QByteArray& path, ScriptedResponse response) {
    route(path, [response = std::move(response)](const RecordedRequest&) { return response; });
}

// A second route for the same path replaces the first.
void FakeHttpServer::route(const QByteArray& path, Responder responder) { routes_[path] = std::move(responder); }

// Listening briefly yields a port number that was free, and closing the probe leaves nobody to
// accept there, so a connection is refused.
QString FakeHttpServer::refusingBaseUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void FakeHttpServer::onConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++openConnections_;
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --openConnections_;
            // Deferred, because the socket is still emitting the signal that runs this handler.
            socket->deleteLater();
            emit connectionClosed();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
    }
}

void FakeHttpServer::serve(QTcpSocket* socket) {
    // A read can end anywhere within a request, so new bytes are joined to those kept from the
    // last read.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    while (true) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            break;
        }
        // Splitting at the line feed leaves the carriage return on each line; trimmed() takes it
        // off.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
                contentLength = value.toLongLong();
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a body of 20, 124 bytes
        // are needed; until then the buffer stays untouched and the headers are parsed again on
        // the next read.
        if (buffer.size() < headerEnd + 4 + contentLength) {
            break;
        }
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffer.remove(0, headerEnd + 4 + contentLength);
        // Recorded before the route is looked up, so requests to unknown paths and those left
        // unanswered are seen too.
        requests_.append(request);
        emit requestReceived();

        // The query does not take part in routing: "/a?x=1" finds the route "/a", while the
        // recorded target keeps it.
        const QByteArray path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                                      : request.target.indexOf('?'));
        const auto found = routes_.constFind(path);
        ScriptedResponse response =
            found == routes_.constEnd() ? ScriptedResponse{404, {}, {"no route"}, true, false} : (*found)(request);
        // The connection stays open without a reply, which lets a test see how a client copes with
        // silence.
        if (!response.answer) {
            continue;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) +
                          "\r\n";
        head += "Transfer-Encoding: chunked\r\n";
        for (const auto& [name, value] : response.headers) {
            head += name + ": " + value + "\r\n";
        }
        socket->write(head + "\r\n");
        writePieces(socket, response, 0);
    }
    socket->setProperty("buffer", buffer);
}

// Sends the piece at index next and schedules the one after it. Each step starts from the event
// loop, so a long body does not deepen the call stack.
void FakeHttpServer::writePieces(QTcpSocket* socket, ScriptedResponse response, int next) {
    if (next == response.pieces.size()) {
        if (response.dropMidBody) {
            // The connection closes inside the chunked framing, before its
            // last chunk: the body was cut, not ended.
            socket->disconnectFromHost();
        } else {
            socket->write("0\r\n\r\n");
        }
        return;
    }
    const QByteArray& piece = response.pieces[next];
    // A chunk of length zero would end the body, so an empty piece sends nothing and only adds a
    // pause. Chunk sizes are hexadecimal: 26 bytes are announced as "1a".
    if (!piece.isEmpty()) {
        socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
    }
    socket->flush();
    // The socket may be deleted during the pause, which turns the guard null. The lambda holds its
    // own copy of the response, because the parameter is gone by then.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(kPieceIntervalMs, this, [this, guard, response, next] {
        if (guard && guard->state() == QAbstractSocket::ConnectedState) {
            writePieces(guard, response, next + 1);
        }
    });
}

// The blank line at the end is what completes an event for the reader.
QByteArray sseEvent(const QByteArray& payload) { return "data: " + payload + "\n\n"; }
