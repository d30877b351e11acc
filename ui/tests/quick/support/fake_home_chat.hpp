#pragma once
// A stand-in for everything the home page asks of the chat: the open
// conversation's messages and the send's progress, the conversation list,
// the context mode and its shortcuts. What the page asks is recorded; a
// question the chat would send (retry, regenerate) is recorded as
// "sendMessage" with its text and its history.
//   FakeHomeChat { id: chat; mode: "global" }
//   chat.send("Hello"); compare(chat.log.calls, ["send"])

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "call_log.hpp"
#include "core/presentation/keyed_list_model.hpp"
#include "fake_conversations.hpp"
#include "features/chat/presentation/chat_list_rows.hpp"
#include "features/models/domain/message.hpp"

class FakeHomeChat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CallLog* log READ log CONSTANT)
    Q_PROPERTY(KeyedListModel* messages READ messages CONSTANT)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)
    Q_PROPERTY(bool streaming READ streaming NOTIFY progressChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY progressChanged)
    Q_PROPERTY(FakeConversations* conversations READ conversations CONSTANT)
    Q_PROPERTY(QString currentConversationId READ currentConversationId NOTIFY openConversationChanged)
    Q_PROPERTY(QString mode MEMBER mode_ NOTIFY modeChanged)

public:
    explicit FakeHomeChat(QObject* parent = nullptr);

    CallLog* log() { return &log_; }
    KeyedListModel* messages() { return &messageList_; }
    FakeConversations* conversations() { return &conversations_; }
    int messageCount() const { return static_cast<int>(messages_.size()); }
    bool streaming() const { return progress_ == Progress::sending || progress_ == Progress::streaming; }
    QString errorText() const { return progress_ == Progress::error ? error_ : QString(); }
    QString currentConversationId() const { return currentId_; }

    // Scripting.
    Q_INVOKABLE void addMessage(const QString& role, const QString& content);
    Q_INVOKABLE void startSending();
    Q_INVOKABLE void streamChunk(const QString& text);
    Q_INVOKABLE void finishAnswer(const QString& text);
    Q_INVOKABLE void fail(const QString& errorText);
    // [{id, title}], most recent first.
    Q_INVOKABLE void setConversations(const QVariantList& conversations);

    // What the page asks; recorded in the log.
    Q_INVOKABLE void initialize();
    Q_INVOKABLE void send(const QString& text);
    Q_INVOKABLE void cancelStreaming();
    Q_INVOKABLE void retryLastMessage();
    Q_INVOKABLE void regenerateLastMessage();
    Q_INVOKABLE void newConversation();
    Q_INVOKABLE void switchToConversation(const QString& conversationId);
    Q_INVOKABLE void toggleSource(const QString& id);

signals:
    void messagesChanged();
    void progressChanged();
    void openConversationChanged();
    void modeChanged();
    void messageHandedOver();
    void conversationSwitched();

private:
    enum class Progress { idle, sending, streaming, error };

    void setProgress(Progress progress, const QString& text = {});
    void showMessages();
    void letGoOf(const QString& conversationId);
    QVariantList historyArguments(const QString& text, const QList<Message>& history) const;

    CallLog log_;
    KeyedListModel messageList_;
    KeyedRows<ChatListRow> messageRows_{messageList_};
    FakeConversations conversations_;
    QList<Message> messages_;
    Progress progress_ = Progress::idle;
    QString error_;
    QString answer_;
    QString currentId_;
    QString mode_ = QStringLiteral("anonymous");
    int nextId_ = 1;
};
