// The whole application over a store of two huge conversations, one with a
// 15 MB answer and one with a stored 20 MB message, opened one after the
// other ten times as the sidebar opens them, each left shown for four
// seconds (time to read and lay it out on a loaded machine): the process's
// peak memory, the peak before each of the first two openings, and what is
// resident before each opening. Target: under 400 MB.
//   ./build/bench/bench_ui_conversation_switch_bench [switches]

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/startup/large_allocations.hpp"
#include "app/wiring/application_objects.hpp"
#include "bench_process.hpp"
#include "core/platform/platform_registry.hpp"
#include "fake_secure_key_store.hpp"
#include "written_file.hpp"
#include "whole_application.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

// How long each opened conversation stays shown, for its bubbles to lay out.
constexpr int shownMs = 4000;

QByteArray words(int megabytes) {
    QByteArray text;
    text.reserve(megabytes * 1024 * 1024);
    const QByteArray sentence = "The launch plan keeps its budget and its date. ";
    while (text.size() < megabytes * 1024 * 1024) {
        text += sentence;
    }
    return text;
}

void conversation(const QString& root, const QString& id, const QByteArray& content, const char* role) {
    writeFile(root + "/conversations/" + id,
              R"({"id":")" + id.toUtf8() + R"(","title":"Huge )" + id.toUtf8() +
                  R"(","preferredProvider":null,"preferredModel":null,"createdAt":1700000000000,"lastModifiedAt":1700000000000})");
    writeFile(root + "/messages/" + id + "_q",
              R"({"id":"q","conversationId":")" + id.toUtf8() +
                  R"(","content":"Tell me everything.","role":"user","timestamp":1700000000000,"modelProvider":null,"modelName":null,"tokenCount":null})");
    writeFile(root + "/messages/" + id + "_a",
              R"({"id":"a","conversationId":")" + id.toUtf8() + R"(","content":")" + content + R"(","role":")" + role +
                  R"(","timestamp":1700000000001,"modelProvider":null,"modelName":null,"tokenCount":null})");
}

}  // namespace

int main(int argc, char** argv) {
    // First, as the program's start-up does: the bench's own huge files,
    // written below, must leave the heap as the program would find it.
    returnLargeAllocationsToTheSystem();
    drawOffscreenUnlessTold();
    const int switches = argc > 1 ? std::atoi(argv[1]) : 10;
    QGuiApplication application(argc, argv);
    printOnlyWarnings();
    // The chat's model selection reads the keyring; the host's is not here.
    PlatformRegistry::instance().add<SecureKeyStore>(std::make_shared<FakeSecureKeyStore>());
    QTemporaryDir home;
    conversation(home.path(), "a", words(15), "assistant");
    conversation(home.path(), "b", words(20), "user");
    long afterFirst[2] = {-1, -1};
    int opened = 0;
    QStringList resident;  // before each opening and at the end
    const int exitCode = runWholeApplication(home.path(), [&](QQuickWindow*) {
        const std::shared_ptr<ChatSession> session = applicationObjects().chatSession();
        auto next = std::make_shared<std::function<void()>>();
        *next = [&, session, next] {
            if (opened == switches) {
                resident.append(QString::number(residentMb()));
                QGuiApplication::quit();
                return;
            }
            if (opened < 2) {
                afterFirst[opened] = peakResidentMb();
            }
            resident.append(QString::number(residentMb()));
            session->switchToConversation(opened % 2 == 0 ? "a" : "b");
            ++opened;
            QTimer::singleShot(shownMs, *next);
        };
        QTimer::singleShot(shownMs, *next);
    });
    std::printf("%d openings of a conversation with a 15 MB answer and one with a 20 MB message, each shown %d ms: "
                "peak memory %ld MB (%ld MB before the first opening, %ld MB before the second; target < 400)\n",
                opened, shownMs, peakResidentMb(), afterFirst[0], afterFirst[1]);
    std::printf("  resident before each opening and at the end: %s MB\n", qPrintable(resident.join(QStringLiteral(", "))));
    return exitCode;
}
