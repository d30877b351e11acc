// The model client's own cost per streamed chunk: from the bytes of one
// event to the consumer's state update. A fake service on 127.0.0.1 sends
// 10,000 small events; the same body read raw, without the client, gives the
// transport's share, and the difference is the client's overhead.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "features/models/data/provider_registry.hpp"
#include "features/models/data/server_sent_events.hpp"

namespace {

constexpr int kEvents = 10000;
constexpr int kRuns = 7;

struct Format {
    const char* name;
    ModelService type;
    QByteArray path;
    QByteArray (*line)(int index);
};

QByteArray claudeLine(int index) {
    return "data: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"tok" +
           QByteArray::number(index % 100) + " \"}}\n\n";
}

QByteArray ollamaLine(int index) {
    return "{\"model\":\"llama3.2\",\"response\":\"tok" + QByteArray::number(index % 100) + " \",\"done\":false}\n";
}

QByteArray body(const Format& format) {
    QByteArray bytes;
    for (int i = 0; i < kEvents; ++i) {
        bytes += format.line(i);
    }
    // Each service's closing signal: without it the answer would fail as unfinished.
    bytes += format.type == ModelService::ollama ? QByteArray("{\"response\":\"\",\"done\":true}\n")
                                                 : QByteArray("event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n");
    return bytes;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds to stream the answer through the client into a chat-like state.
double throughClient(FakeHttpServer& server, const Format& format) {
    auto client = ProviderRegistry::createProvider(ProviderConfig("key", server.baseUrl(), "llama3.2"), format.type);
    auto stream = client->generateResponse({}, "prompt");
    QString state;  // the text so far, as the chat keeps it
    int chunks = 0;
    bool ended = false;
    QObject::connect(stream.get(), &ResponseStream::chunkReceived, [&](const QString& text) {
        state += text;
        ++chunks;
    });
    QObject::connect(stream.get(), &ResponseStream::finished, [&] { ended = true; });
    QObject::connect(stream.get(), &ResponseStream::failed, [&](const std::exception_ptr&) { ended = true; });
    QElapsedTimer timer;
    timer.start();
    stream->listen();
    processEventsUntil([&ended] { return ended; }, 60000);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (chunks != kEvents) {
        std::fprintf(stderr, "%s: expected %d chunks, got %d\n", format.name, kEvents, chunks);
    }
    return ms;
}

// Milliseconds to receive the same body with no parsing at all (the client's
// model check before an Ollama answer is not included).
double rawTransport(FakeHttpServer& server, const Format& format) {
    QNetworkAccessManager manager;
    QElapsedTimer timer;
    timer.start();
    QNetworkRequest request(QUrl(server.baseUrl() + QString::fromLatin1(format.path)));
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = manager.post(request, "{}");
    qint64 bytes = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { bytes += reply->readAll().size(); });
    processEventsUntil([reply] { return reply->isFinished(); }, 60000);
    bytes += reply->readAll().size();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    delete reply;
    return ms;
}

// Microseconds per line for the parse step alone (no network, no signals).
double parseOnly() {
    const EventFormat format{
        QStringLiteral("Claude"), QStringLiteral("Claude API error: "), true,
        [](const QJsonObject& payload) {
            return payload.value(QStringLiteral("delta")).toObject().value(QStringLiteral("text")).toString();
        },
        [](const QJsonObject&) { return false; },
        [](const QJsonObject&) { return ServiceStop{}; }};
    std::vector<QString> lines;
    for (int i = 0; i < kEvents; ++i) {
        lines.push_back(QString::fromUtf8(claudeLine(i).trimmed()));
    }
    QElapsedTimer timer;
    timer.start();
    qsizetype total = 0;
    for (const QString& line : lines) {
        total += readEventLine(format, line).text.size();
    }
    const double us = static_cast<double>(timer.nsecsElapsed()) / 1e3 / kEvents;
    return total > 0 ? us : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.info=false");
    const Format formats[] = {
        {"claude-sse", ModelService::claude, "/v1/messages", &claudeLine},
        {"ollama-ndjson", ModelService::ollama, "/api/generate", &ollamaLine},
    };
    std::printf("ui_stream_bench: %d events per answer, median of %d runs\n", kEvents, kRuns);
    for (const Format& format : formats) {
        FakeHttpServer server;
        server.route(format.path, ScriptedResponse{200, {}, {body(format)}});
        server.route("/api/tags", ScriptedResponse{200, {}, {R"({"models":[{"name":"llama3.2"}]})"}});
        std::vector<double> client;
        std::vector<double> raw;
        throughClient(server, format);  // warm-up
        for (int run = 0; run < kRuns; ++run) {
            client.push_back(throughClient(server, format));
            raw.push_back(rawTransport(server, format));
        }
        const double clientMs = median(client);
        const double rawMs = median(raw);
        std::printf("%-14s through client %8.2f ms  raw transport %8.2f ms  client overhead %6.2f us/chunk "
                    "(target < 20)\n",
                    format.name, clientMs, rawMs, (clientMs - rawMs) * 1000.0 / kEvents);
    }
    std::printf("%-14s parse step alone %6.2f us/line\n", "claude-sse", parseOnly());
    return 0;
}
