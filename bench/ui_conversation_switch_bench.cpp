// The whole application over a store of two huge conversations, one with a
// 15 MB answer and one with a stored 20 MB message, opened one after the
// other ten times as the sidebar opens them, each left shown for a moment:
// the process's peak memory, with each conversation's peak alone beside it.
// Target: under 400 MB.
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

#include "app/wiring/application_objects.hpp"
#include "bench_process.hpp"
#include "written_file.hpp"
#include "whole_application.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

// How long each opened conversation stays shown, for its bubbles to lay out.
constexpr int shownMs = 1500;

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
    drawOffscreenUnlessTold();
    const int switches = argc > 1 ? std::atoi(argv[1]) : 10;
    QGuiApplication application(argc, argv);
    printOnlyWarnings();
    QTemporaryDir home;
    conversation(home.path(), "a", words(15), "assistant");
    conversation(home.path(), "b", words(20), "user");
    long afterFirst[2] = {-1, -1};
    int opened = 0;
    const int exitCode = runWholeApplication(home.path(), [&](QQuickWindow*) {
        const std::shared_ptr<ChatSession> session = applicationObjects().chatSession();
        auto next = std::make_shared<std::function<void()>>();
        *next = [&, session, next] {
            if (opened == switches) {
                QGuiApplication::quit();
                return;
            }
            if (opened < 2) {
                afterFirst[opened] = peakResidentMb();
            }
            session->switchToConversation(opened % 2 == 0 ? "a" : "b");
            ++opened;
            QTimer::singleShot(shownMs, *next);
        };
        QTimer::singleShot(shownMs, *next);
    });
    std::printf("%d openings of a conversation with a 15 MB answer and one with a 20 MB message, each shown %d ms: "
                "peak memory %ld MB (%ld MB before the first opening, %ld MB before the second; target < 400)\n",
                opened, shownMs, peakResidentMb(), afterFirst[0], afterFirst[1]);
    return exitCode;
}
