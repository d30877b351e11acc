// What the store's large writes and deletes cost the UI event loop, over the
// application's own objects on a temporary store:
//   title [MB]        a message stored in a conversation whose title is that
//                     large (50 MB by default): the longest block of the event
//                     loop from the send until the conversation's time is
//                     rewritten, and the peak memory;
//   delete-all [N]    "Delete All Data" of N files (24,000 by default), and
//                     one conversation of 2,000 messages deleted: the longest
//                     block of each and how long each took;
//   start [N]         the store made at start-up after a "Delete All Data" of
//                     N files was killed halfway, and after a normal run: how
//                     long the calling thread is held, and how long the
//                     clean-up takes on its worker.
// Target: no block over 100 ms.
//   ./build/bench/bench_ui_store_deletes_bench title 50

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/wiring/app_objects.hpp"
#include "bench_process.hpp"
#include "written_file.hpp"
#include "event_loop_watch.hpp"
#include "event_wait.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

QByteArray conversationDocument(const QString& id, const QByteArray& title) {
    return R"({"id":")" + id.toUtf8() + R"(","title":")" + title +
           R"(","preferredProvider":null,"preferredModel":null,"createdAt":1700000000000,"lastModifiedAt":1700000000000})";
}

QByteArray messageDocument(const QString& conversationId, int number) {
    return QStringLiteral(R"({"id":"m%1","conversationId":"%2","content":"A message of a few words, number %1.",)"
                          R"("role":"user","timestamp":%1,"modelProvider":null,"modelName":null,"tokenCount":null})")
        .arg(number)
        .arg(conversationId)
        .toUtf8();
}

// `conversations` conversations sharing `messages` messages, as files.
void fillChat(const QString& root, int conversations, int messages) {
    for (int c = 0; c < conversations; ++c) {
        const QString id = QStringLiteral("c%1").arg(c);
        writeFile(root + "/conversations/" + id, conversationDocument(id, "A conversation"));
    }
    for (int m = 0; m < messages; ++m) {
        const QString owner = QStringLiteral("c%1").arg(m % conversations);
        writeFile(root + QStringLiteral("/messages/%1_m%2").arg(owner).arg(m), messageDocument(owner, m));
    }
}

// Runs the task to its end and prints how long the event loop was blocked.
void timedOnTheEventLoop(QCoro::Task<> task) {
    EventLoopWatch watching;
    QElapsedTimer timer;
    timer.start();
    waitForTask(std::move(task));
    const qint64 elapsed = timer.elapsed();
    std::printf("  longest block %lld ms (busy %.0f ms), %lld ms in all\n",
                static_cast<long long>(watching.longestBlockMs()), watching.longestBusyMs(),
                static_cast<long long>(elapsed));
}

void title(int megabytes) {
    TempStoreRoot root;
    writeFile(root.filePath("conversations/c1"), conversationDocument("c1", QByteArray(megabytes * 1024 * 1024, 'n')));
    AppObjects objects{{.store = storeOn(root)}};
    // The sidebar's list, which reads the conversations again after each change.
    const std::shared_ptr<Conversations> list = objects.conversations();
    processEventsUntil([&] { return !list->loading(); }, 60000);
    const std::shared_ptr<ConversationRepository> repository = objects.conversationRepository();
    const long peakBefore = peakResidentMb();
    std::printf("a message stored in a conversation with a %d MB title (its time rewritten):\n", megabytes);
    Message message{"m1", "What is the plan?", MessageRole::user, QDateTime::currentDateTime(),
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    timedOnTheEventLoop(repository->addMessage("c1", message, repository->deletionMark()));
    // The list's read that the rewrite set off.
    EventLoopWatch listing;
    processEventsUntil([] { return false; }, 3000);
    std::printf("  then the list read again: longest block %lld ms; peak memory %ld MB (%ld MB before the send)\n",
                static_cast<long long>(listing.longestBlockMs()), peakResidentMb(), peakBefore);
}

void deleteAll(int files) {
    {
        TempStoreRoot root;
        const int conversations = files / 12;
        fillChat(root.path(), conversations, files - conversations);
        AppObjects objects{{.store = storeOn(root)}};
        waitForTask(objects.messageIndex()->ready());
        waitForTask(objects.conversationIndex()->ready());
        std::printf("Delete All Data of %d files:\n", files);
            timedOnTheEventLoop(objects.clearStore());
    }
    {
        TempStoreRoot root;
        fillChat(root.path(), 1, 2000);
        AppObjects objects{{.store = storeOn(root)}};
        waitForTask(objects.messageIndex()->ready());
        waitForTask(objects.conversationIndex()->ready());
        std::printf("one conversation of 2,000 messages deleted:\n");
            timedOnTheEventLoop(objects.conversationRepository()->deleteConversation("c0"));
    }
}

void startAfter(int files) {
    for (const bool interrupted : {false, true}) {
        TempStoreRoot root;
        if (interrupted) {
            // Killed after its journal and every move aside, before the files went.
            const QString moved = root.filePath(".removed-collections/messages.killed");
            for (int m = 0; m < files; ++m) {
                writeFile(moved + QStringLiteral("/c%1_m%2").arg(m % 2000).arg(m), messageDocument("c", m));
            }
            writeFile(root.filePath(".removing-collections"), "projects\nconversations\nmessages\ncontext_sources");
        }
        EventLoopWatch watch;
        QElapsedTimer timer;
        timer.start();
        auto store = storeOn(root);
        const qint64 made = timer.elapsed();
        waitForTask(store->cleanedUp());
        std::printf("%s: the store made in %lld ms on the calling thread (longest block %lld ms), its clean-up "
                    "done %lld ms after the start\n",
                    interrupted ? QStringLiteral("start after a Delete All Data of %1 files was killed").arg(files).toUtf8().constData()
                                : "a normal start",
                    static_cast<long long>(made), static_cast<long long>(watch.longestBlockMs()),
                    static_cast<long long>(timer.elapsed()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    drawOffscreenUnlessTold();
    QGuiApplication application(argc, argv);
    printOnlyWarnings();
    const char* mode = argc > 1 ? argv[1] : "title";
    const int size = argc > 2 ? std::atoi(argv[2]) : 0;
    if (std::strcmp(mode, "title") == 0) {
        title(size > 0 ? size : 50);
    } else if (std::strcmp(mode, "delete-all") == 0) {
        deleteAll(size > 0 ? size : 24000);
    } else if (std::strcmp(mode, "start") == 0) {
        startAfter(size > 0 ? size : 24000);
    } else {
        std::fprintf(stderr, "usage: %s title [MB] | delete-all [files] | start [files]\n", argv[0]);
        return 2;
    }
    return 0;
}
