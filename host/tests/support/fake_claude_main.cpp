// A hosted model service for the end-to-end run: the scripted HTTP server on
// 127.0.0.1 answering the Messages API for one API key. A streamed request
// gets the answer in several server-sent events; a one-shot request (the key
// test, the conversation title) a whole message; any other key a 401.
// Prints its base address once it listens; on "keys" it prints the key
// every request so far carried, one a line, then "end". Serves until its
// standard input closes. Usage: brevantis_fake_claude KEY ANSWER

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "fake_http_server.hpp"
#include "service_streams.hpp"

namespace {

QByteArray textEvent(const QString& text) {
    const QJsonObject delta{{"type", "content_block_delta"},
                            {"index", 0},
                            {"delta", QJsonObject{{"type", "text_delta"}, {"text", text}}}};
    return serviceStreams::claudeEvent("content_block_delta", QJsonDocument(delta).toJson(QJsonDocument::Compact));
}

ScriptedResponse streamed(const QString& answer) {
    ScriptedResponse response;
    response.headers = {{"Content-Type", "text/event-stream"}};
    const qsizetype half = answer.size() / 2;
    response.pieces = {serviceStreams::claudeEvent("message_start", R"({"type":"message_start","message":{"role":"assistant"}})"),
                       textEvent(answer.left(half)), textEvent(answer.mid(half)), serviceStreams::claudeEnd("end_turn")};
    return response;
}

ScriptedResponse whole(const QString& text) {
    const QJsonObject message{{"type", "message"},
                              {"role", "assistant"},
                              {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}},
                              {"stop_reason", "end_turn"}};
    return {200, {{"Content-Type", "application/json"}}, {QJsonDocument(message).toJson(QJsonDocument::Compact)}};
}

ScriptedResponse refused() {
    return {401,
            {{"Content-Type", "application/json"}},
            {R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})"}};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: brevantis_fake_claude KEY ANSWER\n");
        return 2;
    }
    const QByteArray key = argv[1];
    const QString answer = QString::fromUtf8(argv[2]);
    FakeHttpServer server;
    server.route("/v1/messages", [&](const RecordedRequest& request) {
        if (request.header("x-api-key") != key) {
            return refused();
        }
        const bool stream = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("stream")).toBool();
        return stream ? streamed(answer) : whole(QStringLiteral("End to end greeting"));
    });
    std::cout << server.baseUrl().toStdString() << std::endl;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "keys") {
                for (const RecordedRequest& request : server.requests()) {
                    std::cout << request.header("x-api-key").toStdString() << '\n';
                }
                std::cout << "end" << std::endl;
            }
        }
    });
    return QCoreApplication::exec();
}
