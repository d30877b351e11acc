#include "chat_send_fixture.hpp"

#include <QCoroSignal>

#include "event_wait.hpp"
#include "keys_in_memory.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

// Each duration is recorded, held or not. With only set to 300, a pause of 250 finishes without
// suspending, while one of 300 waits for opened() and is counted in waiting meanwhile.
QCoro::Task<> PauseGate::pause(std::chrono::milliseconds duration) {
    pauses.append(static_cast<int>(duration.count()));
    if (holding && (!only || *only == duration.count())) {
        ++waiting;
        co_await qCoro(this, &PauseGate::opened);
        --waiting;
    }
}

void PauseGate::open() {
    // Cleared before the signal, so that code resumed by it can ask for another pause without
    // being held again.
    holding = false;
    emit opened();
}

QString kind(const ChatState& state) {
    return std::visit(
        [](const auto& value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, ChatStateIdle>) return "idle";
            if constexpr (std::is_same_v<T, ChatStateSending>) return "sending";
            if constexpr (std::is_same_v<T, ChatStateStreaming>) return "streaming:" + value.partialContent.toString();
            if constexpr (std::is_same_v<T, ChatStateError>) return "error:" + value.message;
        },
        state);
}

StreamRecorder::StreamRecorder(ChatSession& session) {
    // The connection has no receiver object to end it and its lambda captures this, so the
    // destructor must disconnect; otherwise a session that outlives the recorder would write into
    // freed memory.
    connection_ = QObject::connect(&session, &ChatSession::streamChanged,
                                   [this, &session] { kinds_.append(kind(session.stream())); });
}

StreamRecorder::~StreamRecorder() { QObject::disconnect(connection_); }

Message userMessage(QString content, int chars) {
    Message message;
    // The id comes from chars alone, so two messages of equal length, or two given by content,
    // share one. A positive chars replaces the content: 3 gives "xxx" with id "h3".
    message.id = "h" + QString::number(chars);
    message.content = chars > 0 ? QString(chars, 'x') : std::move(content);
    message.timestamp = QDateTime::currentDateTime();
    return message;
}

void SendPipeline::SetUp() {
    AppParts& parts = objects.parts();
    parts.store.replace(storeOn(root));
    parts.secureStorage.replace(std::make_shared<SecureStorageService>(keyStore));
    parts.modelRepository.replace(std::make_shared<ListedModels>());
    parts.ollamaStatus.replace([]() -> QCoro::Task<OllamaStatus> { co_return OllamaStatus{true, true, {"llama3.2"}}; });
    // The lambda reads the member when it is called, so a client assigned later is the one handed
    // out.
    parts.makeClient.replace([this](const ServiceSelection&) { return client; });
    parts.contextAssembler.replace(assembler);
    parts.chatPause.replace([this](std::chrono::milliseconds d) { return gate.pause(d); });
    parts.routerRegistry.replace(registry);
    parts.scheduler.replace(scheduler);
    panel.start();
    panel.addSource("s1", "Notes");
}

void SendPipeline::send(const QString& text, QList<Message> history) {
    session()->show(session()->openConversation(), std::move(history));
    session()->send(text);
}

void SendPipeline::ask(const QString& text, QList<Message> history) {
    const std::shared_ptr<ScriptedModelProvider> asked = client;
    // Counted before sending, so requests from earlier sends do not satisfy the wait. The client
    // is held in a local so that count and wait look at the same object. A send that ends without
    // asking the model is caught by streaming() turning false.
    const qsizetype before = asked->requests.size();
    send(text, std::move(history));
    ASSERT_TRUE(processEventsUntil([&] { return asked->requests.size() > before || !session()->streaming(); }));
}

QList<Message> SendPipeline::stored() { return storedIn(openConversation()); }

QList<Message> SendPipeline::storedIn(const QString& conversationId) {
    return waitForTask(objects.conversationRepository()->getMessages(conversationId));
}

void SendPipeline::selectModel(std::shared_ptr<ScriptedModelProvider> next) {
    // Assigned before the selection changes, so a client made in response to the change is already
    // the new one.
    client = std::move(next);
    objects.modelSelection()->selectOllama(client->config().model());
}
