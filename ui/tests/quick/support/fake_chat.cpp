/*
 * Holds a scripted conversation and passes it to the real messages model. The scripting methods
 * change the messages or the progress and then call show(), which refreshes the model and
 * announces the progress. The requests a screen makes are only logged and change nothing, so the
 * test itself must script the answer to a sendMessage.
 */
#include "fake_chat.hpp"

FakeChat::FakeChat(QObject* parent) : QObject(parent) {}

QString FakeChat::errorText() const {
    return progress_.kind == ChatProgress::Kind::error ? progress_.text.toString() : QString();
}

QString FakeChat::addMessage(const QString& role, const QString& content, const QString& modelName, int tokenCount,
                             const QString& time) {
    Message message;
    // The counter isn't reset by clearMessages(), so ids stay unique for the life of the fake.
    message.id = QStringLiteral("m%1").arg(nextId_++);
    message.content = content;
    // An unknown role name counts as user.
    message.role = messageRoleNamed(role).value_or(MessageRole::user);
    message.timestamp = QDateTime(QDate::currentDate(), QTime::fromString(time, QStringLiteral("HH:mm")));
    if (!modelName.isEmpty()) {
        message.modelName = modelName;
    }
    if (tokenCount >= 0) {
        message.tokenCount = tokenCount;
    }
    messages_.append(message);
    show();
    return message.id;
}

void FakeChat::startSending() {
    progress_ = {ChatProgress::Kind::sending, {}};
    show();
}

void FakeChat::streamChunk(const QString& chunk) {
    // The first chunk after sending, an error or idle starts an empty text; later ones add to it,
    // so "Hel" and "lo" show as "Hello".
    if (progress_.kind != ChatProgress::Kind::streaming) {
        progress_ = {ChatProgress::Kind::streaming, {}};
    }
    progress_.text.append(chunk);
    show();
}

void FakeChat::finishAnswer(const QString& modelName, int tokenCount) {
    // The text must be taken before the progress is reset. The model is shown again only in
    // addMessage, so the answer moves from progress to message in one step.
    const QString answer = progress_.text.toString();
    progress_ = {};
    (void)addMessage(QStringLiteral("assistant"), answer, modelName, tokenCount, QTime::currentTime().toString(u"HH:mm"));
}

void FakeChat::fail(const QString& errorText) {
    progress_ = {ChatProgress::Kind::error, errorText};
    show();
}

void FakeChat::clearMessages() {
    messages_.clear();
    show();
}

void FakeChat::sendMessage(const QString& text) {
    log_.record(QStringLiteral("sendMessage"), {text});
}

void FakeChat::cancelStreaming() {
    log_.record(QStringLiteral("cancelStreaming"));
}

void FakeChat::regenerateLastMessage() {
    log_.record(QStringLiteral("regenerateLastMessage"));
}

void FakeChat::show() {
    // The model is brought up to date first, so handlers of the signal find it matching the
    // progress.
    model_.show(messages_, progress_);
    emit progressChanged();
}
