// Times what the home page waits for: listing the conversations and loading
// the messages of one conversation, from the repositories' creation at start
// on, with 1,000 and 10,000 messages in one conversation and with 100,000
// messages in 1,000 conversations. A 1 ms timer measures the longest stretch
// for which the UI event loop could not run. Targets with 100,000 messages:
// opening a conversation of 100 messages under 20 ms, listing the
// conversations under 50 ms, the event loop never blocked over 16 ms.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "event_loop_watch.hpp"
#include "app/wiring/app_objects.hpp"
#include "features/chat/data/chat_documents.hpp"

namespace {

template <class T>
T runOnEventLoop(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> result;
    auto done = task.then([&](T value) {
        result = std::move(value);
        loop.quit();
    });
    if (!result) {
        loop.exec();
    }
    return std::move(*result);
}

// Writes the documents' files with the bytes the repository writes, without
// the atomic replacement (the figures are about reading).
void writeDocument(const QString& root, const QString& collection, const QString& id, const Json& object) {
    QDir().mkpath(root + QLatin1Char('/') + collection);
    QFile file(root + QLatin1Char('/') + collection + QLatin1Char('/') + id);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(object.dump())) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// `conversations` conversations of `perConversation` messages each.
void fill(const QString& root, int conversations, int perConversation) {
    using namespace chat_documents;
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int c = 0; c < conversations; ++c) {
        const QString conversationId = QStringLiteral("conversation-%1").arg(c);
        const Conversation conversation{conversationId, "Bench", std::nullopt, std::nullopt, start, start.addSecs(c)};
        writeDocument(root, chat_documents::conversations, conversationId, conversationToJson(conversation));
        for (int i = 0; i < perConversation; ++i) {
            const Message message{QStringLiteral("m%1").arg(i),
                                  QStringLiteral("Message number %1 of the bench conversation").arg(i),
                                  i % 2 == 0 ? MessageRole::user : MessageRole::assistant,
                                  start.addMSecs(i),
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt};
            writeDocument(root, messages, messageDocumentId(conversationId, message.id),
                          messageToJson(message, conversationId));
        }
    }
}

template <class T>
qint64 timed(T&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

// The repositories as the application makes them, over a store at `root`,
// from their creation (the application's start) on.
void measure(int conversations, int perConversation) {
    QTemporaryDir root;
    fill(root.path(), conversations, perConversation);
    const QString opened = QStringLiteral("conversation-%1").arg(conversations / 2);

    EventLoopWatch watch;
    AppObjects objects{{.store = std::make_shared<LocalStore>([&root] { return root.path(); })}};
    const auto repository = objects.conversationRepository();
    qsizetype listed = 0;
    qsizetype loaded = 0;
    const qint64 firstOpenMs = timed([&] { loaded = runOnEventLoop(repository->getMessages(opened)).size(); });
    const qint64 firstListMs = timed([&] { listed = runOnEventLoop(repository->getAllConversations()).size(); });
    const qint64 openMs = timed([&] { loaded = runOnEventLoop(repository->getMessages(opened)).size(); });
    const qint64 listMs = timed([&] { listed = runOnEventLoop(repository->getAllConversations()).size(); });
    std::printf("%7d messages in %4d conversations: first open after start %5lld ms, first list %4lld ms; "
                "open %lld messages %4lld ms (target 20), list %lld conversations %4lld ms (target 50); "
                "event loop blocked at most %lld ms (target 16), of which busy %.1f ms\n",
                conversations * perConversation, conversations, static_cast<long long>(firstOpenMs),
                static_cast<long long>(firstListMs), static_cast<long long>(loaded), static_cast<long long>(openMs),
                static_cast<long long>(listed), static_cast<long long>(listMs),
                static_cast<long long>(watch.longestBlockMs()), watch.longestBusyMs());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The repository's trace lines would swamp the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtInfoMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    measure(1, 1000);
    measure(1, 10000);
    measure(1000, 100);
    return 0;
}
