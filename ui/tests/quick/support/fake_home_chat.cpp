/*
 * Holds a scripted chat in messages_, progress_ and answer_, and rebuilds the list rows from them
 * whenever a message or the progress changes. A typical run goes through startSending, streamChunk
 * once per piece and then finishAnswer, or ends in fail. Calls from the page are logged first and
 * then touch only local state, so no answer arrives unless the test scripts one.
 */
#include "fake_home_chat.hpp"

#include "features/chat/presentation/chat_send_order.hpp"

// log_ is declared before conversations_, so it already exists when its reference is passed on,
// and deletions land in the same log as the chat's own calls.
FakeHomeChat::FakeHomeChat(QObject* parent) : QObject(parent), conversations_(log_) {
    connect(&conversations_, &FakeConversations::conversationDeleted, this, &FakeHomeChat::letGoOf);
}

void FakeHomeChat::addMessage(const QString& role, const QString& content) {
    Message message;
    message.id = QString::number(nextId_++);
    // A role that names nothing known becomes a user message.
    message.role = messageRoleNamed(role).value_or(MessageRole::user);
    message.content = content;
    message.timestamp = QDateTime(QDate::currentDate(), QTime(15, 7));  // "3:07 PM" in every scene
    messages_.append(message);
    showMessages();
}

void FakeHomeChat::startSending() { setProgress(Progress::sending); }

void FakeHomeChat::streamChunk(const QString& text) {
    answer_ += text;
    setProgress(Progress::streaming);
}

void FakeHomeChat::finishAnswer(const QString& text) {
    answer_.clear();
    // The progress goes idle before the message is added, so the rows rebuilt by addMessage don't
    // show the streamed text beside the finished answer.
    progress_ = Progress::idle;
    addMessage(QStringLiteral("assistant"), text);
    emit progressChanged();
}

void FakeHomeChat::fail(const QString& errorText) { setProgress(Progress::error, errorText); }

void FakeHomeChat::setConversations(const QVariantList& conversations) { conversations_.show(conversations); }

void FakeHomeChat::initialize() { log_.record(QStringLiteral("initialize")); }

void FakeHomeChat::send(const QString& text) {
    log_.record(QStringLiteral("send"), {text});
    // As the chat does: a blank text is not taken, and the input keeps it.
    if (!text.trimmed().isEmpty()) {
        emit messageHandedOver();
    }
}

void FakeHomeChat::cancelStreaming() { log_.record(QStringLiteral("cancelStreaming")); }

void FakeHomeChat::retryLastMessage() {
    log_.record(QStringLiteral("retryLastMessage"));
    // Without a request nothing more is logged; messages_ stays as it is either way.
    if (const auto retry = retryRequest(messages_)) {
        log_.record(QStringLiteral("sendMessage"), historyArguments(retry->question, retry->history));
    }
}

void FakeHomeChat::regenerateLastMessage() {
    log_.record(QStringLiteral("regenerateLastMessage"));
    if (const auto request = regenerateRequest(messages_)) {
        log_.record(QStringLiteral("sendMessage"), historyArguments(request->question, request->history));
    }
}

void FakeHomeChat::newConversation() {
    log_.record(QStringLiteral("newConversation"));
    currentId_.clear();
    messages_.clear();
    showMessages();
    emit openConversationChanged();
}

void FakeHomeChat::switchToConversation(const QString& conversationId) {
    log_.record(QStringLiteral("switchToConversation"), {conversationId});
    // An id absent from the list is logged but changes nothing.
    if (conversations_.contains(conversationId)) {
        currentId_ = conversationId;
        emit openConversationChanged();
        emit conversationSwitched();
    }
}

void FakeHomeChat::letGoOf(const QString& conversationId) {
    if (currentId_ == conversationId) {
        currentId_.clear();
        messages_.clear();
        showMessages();
        emit openConversationChanged();
    }
}

void FakeHomeChat::toggleSource(const QString& id) {
    log_.record(QStringLiteral("toggleSource"), {id});
    if (id == QStringLiteral("virtual-global-context")) {
        mode_ = QStringLiteral("global");
    } else if (id == QStringLiteral("virtual-anonymous-mode")) {
        mode_ = QStringLiteral("anonymous");
    }
    emit modeChanged();
}

void FakeHomeChat::setProgress(Progress progress, const QString& text) {
    progress_ = progress;
    // Replaced on every call, so moving on to sending or streaming drops an earlier error text.
    error_ = text;
    showMessages();
    emit progressChanged();
}

void FakeHomeChat::showMessages() {
    // Idle and error both pass on the default progress; the error reaches the page through
    // errorText instead.
    ChatProgress progress;
    if (progress_ == Progress::sending) {
        progress.kind = ChatProgress::Kind::sending;
    } else if (progress_ == Progress::streaming) {
        progress = {ChatProgress::Kind::streaming, answer_};
    }
    messageRows_.set(chatListRows(messages_, progress));
    emit messagesChanged();
}

QVariantList FakeHomeChat::historyArguments(const QString& text, const QList<Message>& history) const {
    QStringList contents;
    for (const Message& message : history) {
        contents.append(message.content);
    }
    // The history is nested as one argument: question "C" after messages "A" and "B" gives ["C",
    // ["A", "B"]].
    return {text, contents};
}
