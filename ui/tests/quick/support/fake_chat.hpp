#pragma once
// A stand-in for the chat's objects in screen tests and scenes: the
// open conversation's messages and the send's progress (idle, sending,
// streaming with the answer so far, error), scripted from QML, and a call
// log of what the screen asked of it.
//   FakeChat { id: chat }
//   const id = chat.addMessage("user", "Hello", "", -1, "15:07")
//   chat.startSending(); chat.streamChunk("Hi"); chat.finishAnswer("claude-haiku-4-5", 12)
//   compare(chat.log.count("sendMessage"), 1)

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "call_log.hpp"
#include "features/models/domain/message.hpp"
#include "features/chat/presentation/chat_messages_model.hpp"
#include "features/chat/presentation/chat_progress.hpp"

class FakeChat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatMessagesModel* messages READ messages CONSTANT)
    Q_PROPERTY(CallLog* log READ log CONSTANT)
    Q_PROPERTY(bool streaming READ streaming NOTIFY progressChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY progressChanged)

public:
    explicit FakeChat(QObject* parent = nullptr);

    ChatMessagesModel* messages() { return &model_; }
    CallLog* log() { return &log_; }
    bool streaming() const { return progress_.busy(); }
    QString errorText() const;

    // Scripting. time is "HH:mm" of today; tokenCount -1 for none. Gives
    // the message's id (m1, m2, ... never reused).
    Q_INVOKABLE QString addMessage(const QString& role, const QString& content, const QString& modelName = {},
                                int tokenCount = -1, const QString& time = QStringLiteral("15:07"));
    Q_INVOKABLE void startSending();
    Q_INVOKABLE void streamChunk(const QString& chunk);
    Q_INVOKABLE void finishAnswer(const QString& modelName, int tokenCount = -1);
    Q_INVOKABLE void fail(const QString& errorText);
    Q_INVOKABLE void clearMessages();

    // What the screen asks; recorded in the log.
    Q_INVOKABLE void sendMessage(const QString& text);
    Q_INVOKABLE void cancelStreaming();
    Q_INVOKABLE void regenerateLastMessage();

signals:
    void progressChanged();

private:
    void show();

    CallLog log_;
    ChatMessagesModel model_;
    QList<Message> messages_;
    ChatProgress progress_;
    int nextId_ = 1;
};
