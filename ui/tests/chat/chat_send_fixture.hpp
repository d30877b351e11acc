#pragma once
// The application's chat session over a store on a temporary root, with an
// in-process model client, recording stand-ins for the native core's router
// registry and its assembly (which answers from what the registry holds),
// the real context panel objects with the timers on a fake clock, and
// pauses the test can hold: what the tests of sends share.

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <chrono>

#include "app/wiring/app_objects.hpp"
#include "chat_context_panel.hpp"
#include "fake_secure_key_store.hpp"
#include "fake_scheduler.hpp"
#include "recording_context_assembler.hpp"
#include "recording_router_registry.hpp"
#include "scripted_model_provider.hpp"
#include "temp_store_root.hpp"

// Holds the pipeline's pauses until the test opens it (only those of one
// length, when given).
class PauseGate : public QObject {
    Q_OBJECT
public:
    bool holding = false;
    std::optional<int> only;
    int waiting = 0;
    QList<int> pauses;  // milliseconds asked for

    QCoro::Task<> pause(std::chrono::milliseconds duration);
    void open();

signals:
    void opened();
};

// The state's kind, with the text so far or the error's text.
QString kind(const ChatState& state);

// Every state the open conversation's send reports, by kind.
class StreamRecorder {
public:
    explicit StreamRecorder(ChatSession& session);
    ~StreamRecorder();
    StreamRecorder(const StreamRecorder&) = delete;
    StreamRecorder& operator=(const StreamRecorder&) = delete;

    const QStringList& kinds() const { return kinds_; }

private:
    QMetaObject::Connection connection_;
    QStringList kinds_;
};

// A user message with that content, or with chars characters.
Message userMessage(QString content, int chars = 0);

class SendPipeline : public ::testing::Test {
public:
    void SetUp() override;

    std::shared_ptr<ChatSession> session() { return objects.chatSession(); }
    // The user sends the text in the open conversation, with the history
    // shown there.
    void send(const QString& text, QList<Message> history = {});
    // Sends, and waits until the model is asked or the send has ended without.
    void ask(const QString& text, QList<Message> history = {});
    QList<Message> shown() { return session()->messageList(); }
    QString openConversation() { return session()->openConversation()->id; }
    QList<Message> stored();
    QList<Message> storedIn(const QString& conversationId);
    // Selects another model: a new client for the next send.
    void selectModel(std::shared_ptr<ScriptedModelProvider> next);

    TempStoreRoot root;
    PauseGate gate;
    std::shared_ptr<ScriptedModelProvider> client = std::make_shared<ScriptedModelProvider>();
    std::shared_ptr<FakeSecureKeyStore> keyStore = std::make_shared<FakeSecureKeyStore>();
    std::shared_ptr<RecordingRouterRegistry> registry = std::make_shared<RecordingRouterRegistry>();
    std::shared_ptr<RecordingContextAssembler> assembler = std::make_shared<RecordingContextAssembler>(registry);
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    AppObjects objects;
    // Lists "s1", "Notes", included, from the start.
    ChatContextPanel panel{objects, root};
};
