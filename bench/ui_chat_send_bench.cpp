// The chat's road with the real native core and the shipped embedding model,
// the real Ollama client against the shared fake Ollama server:
//  - the time from a send to the answer request reaching the server with
//    5 included sources of 16 KB (the pipeline's two fixed pauses left out);
//  - the longest block of the UI event loop while an answer of 2,000 chunks
//    streams into the chat session.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "chat_road.hpp"
#include "core/platform/platform_registry.hpp"
#include "event_wait.hpp"
#include "fake_secure_key_store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kWords[] = {"launch", "budget", "review", "design", "March", "customer", "pricing", "release",
                              "schedule", "team", "roadmap", "feedback", "quality", "support", "market", "plan"};

QString document(int seed, int bytes) {
    QString text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += QLatin1String(kWords[(i * 7 + seed * 3 + i / 5) % 16]) + QLatin1Char(i % 12 == 11 ? '\n' : ' ');
    }
    return text.left(bytes);
}

Message earlier() {
    Message message;
    message.id = "earlier";
    message.content = "Let us talk about the release.";
    message.timestamp = QDateTime::currentDateTime();
    return message;
}

bool isIdle(const ChatState& state) { return std::holds_alternative<ChatStateIdle>(state); }

void measureSend() {
    ChatRoad road({ollamaLine("Noted."), ollamaLine("", true)});
    for (int source = 0; source < 5; ++source) {
        road.addSource(QStringLiteral("source-%1").arg(source), QStringLiteral("Document %1").arg(source),
                       document(source, 16 * 1024));
    }
    auto session = road.objects.chatSession();
    std::vector<double> millis;
    for (int run = 0; run < 12; ++run) {
        const size_t expected = road.server.requests().size() + 2;  // the model check and the answer request
        std::atomic<long long> reachedNs{0};
        std::thread watcher([&] {
            if (road.server.wait_for_requests(expected, std::chrono::seconds(30))) {
                reachedNs = Clock::now().time_since_epoch().count();
            }
        });
        session->show(session->openConversation(), {earlier()});
        const Clock::time_point start = Clock::now();
        session->send(QStringLiteral("What is the schedule of the March launch and its budget?"));
        processEventsUntil([&] { return reachedNs != 0 && isIdle(session->stream()); }, 30000);
        watcher.join();
        if (run >= 2) {  // the first runs warm the caches
            millis.push_back(std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(reachedNs)) - start).count());
        }
    }
    std::sort(millis.begin(), millis.end());
    std::printf("send with 5 included sources of 16 KB (real core, shipped model, fake Ollama server):\n");
    std::printf("  send -> request at the server: median %.1f ms, min %.1f ms, max %.1f ms over %zu sends "
                "(target < 50 ms)\n",
                millis[millis.size() / 2], millis.front(), millis.back(), millis.size());
}

void measureStream() {
    std::vector<std::string> pieces;
    for (int chunk = 0; chunk < 2000; ++chunk) {
        pieces.push_back(ollamaLine("word" + std::to_string(chunk) + " "));
    }
    pieces.push_back(ollamaLine("", true));
    ChatRoad road(std::move(pieces));
    auto session = road.objects.chatSession();
    session->show(std::nullopt, {earlier()});
    int streamingStates = 0;
    QObject::connect(session.get(), &ChatSession::streamChanged, [&] {
        streamingStates += std::holds_alternative<ChatStateStreaming>(session->stream()) ? 1 : 0;
    });

    // A timer that fires on every turn of the loop: the longest gap between
    // two of its ticks is the longest time the loop was busy elsewhere.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestNs = 0;           // over the whole send
    qint64 longestStreamingNs = 0;  // from the first chunk on
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestNs = std::max(longestNs, now - last);
        if (streamingStates > 1) {
            longestStreamingNs = std::max(longestStreamingNs, now - last);
        }
        last = now;
    });
    clock.start();
    tick.start();
    const qint64 begin = clock.nsecsElapsed();
    session->send(QStringLiteral("Tell me a long story."));
    processEventsUntil([&] { return streamingStates > 0 && isIdle(session->stream()); }, 60000);
    const qint64 total = clock.nsecsElapsed() - begin;
    tick.stop();
    std::printf("answer of 2,000 chunks: %d streaming states in %.1f ms; longest event-loop block %.2f ms over the "
                "whole send, %.2f ms while chunks stream (target: none over 16 ms)\n",
                streamingStates, total / 1e6, longestNs / 1e6, longestStreamingNs / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // No bench reaches the user's keyring.
    PlatformRegistry::instance().add<SecureKeyStore>(std::make_shared<FakeSecureKeyStore>());
    measureSend();
    measureStream();
    return 0;
}
