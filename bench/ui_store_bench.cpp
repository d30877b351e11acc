// Times what the home page waits for: listing the conversations and loading
// the messages of one conversation, with 1,000 and 10,000 stored messages.
// While each load runs, a 1 ms timer measures the longest stretch for which
// the UI event loop could not run. Target: under 200 ms for 10,000 messages,
// with the event loop never blocked for more than 50 ms at a time.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "event_loop_watch.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/chat/data/conversation_repository_impl.hpp"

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

// Writes the documents as the repository does, without rewriting the
// conversation after every message.
void fill(const DocumentStore& store, const QString& conversationId, int messages) {
    using namespace chat_documents;
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    const Conversation conversation{conversationId, "Bench", std::nullopt, std::nullopt, start, start};
    store.set(conversations, conversationId, conversationToJson(conversation));
    for (int i = 0; i < messages; ++i) {
        const Message message{QStringLiteral("m%1").arg(i),
                              QStringLiteral("Message number %1 of the bench conversation").arg(i),
                              i % 2 == 0 ? MessageRole::user : MessageRole::assistant,
                              start.addMSecs(i),
                              std::nullopt,
                              std::nullopt,
                              std::nullopt,
                              std::nullopt};
        store.set(chat_documents::messages, messageDocumentId(conversationId, message.id),
                  messageToJson(message, conversationId));
    }
}

void measure(int messages) {
    QTemporaryDir root;
    auto store = std::make_shared<LocalStore>([&root] { return root.path(); });
    ConversationRepositoryImpl repository(store);
    QElapsedTimer setUp;
    setUp.start();
    fill(store->store(), QStringLiteral("bench"), messages);
    const qint64 setUpMs = setUp.elapsed();

    EventLoopWatch listWatch;
    QElapsedTimer list;
    list.start();
    const auto conversations = runOnEventLoop(repository.getAllConversations());
    const qint64 listMs = list.elapsed();
    const qint64 listBlockMs = listWatch.longestBlockMs();

    EventLoopWatch loadWatch;
    QElapsedTimer load;
    load.start();
    const auto loaded = runOnEventLoop(repository.getMessages(QStringLiteral("bench")));
    const qint64 loadMs = load.elapsed();
    const qint64 loadBlockMs = loadWatch.longestBlockMs();

    std::printf("%6d messages: list %lld conversations %4lld ms (event loop blocked at most %lld ms); "
                "load %lld messages %4lld ms (event loop blocked at most %lld ms); "
                "store filled in %lld ms (%.2f ms per atomic write)\n",
                messages, static_cast<long long>(conversations.size()), static_cast<long long>(listMs),
                static_cast<long long>(listBlockMs), static_cast<long long>(loaded.size()),
                static_cast<long long>(loadMs), static_cast<long long>(loadBlockMs),
                static_cast<long long>(setUpMs), static_cast<double>(setUpMs) / (messages + 1));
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
    for (int messages : {1000, 10000}) {
        measure(messages);
    }
    return 0;
}
