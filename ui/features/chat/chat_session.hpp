#pragma once
// The open conversation as the home page shows it: which conversation is
// open, its messages as the message list's rows, and how the send of the
// last question goes (typing, the answer so far, a failure). Its actions are
// the page's: send in the home page's order, stop, retry, regenerate, a new
// conversation, opening a stored one. The send pipeline it owns writes the
// answers into it; a send's progress shows only while the conversation it
// was asked in is open. Failures of the conversation actions are told on the
// console only; the screen keeps what it showed.
//   HomePage { chat: ChatSession ... }

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "features/chat/domain/conversation.hpp"
#include "features/models/domain/message.hpp"
#include "features/chat/presentation/chat_messages_model.hpp"
#include "features/chat/chat_send_pipeline.hpp"

// What the chat asks of the context panel and of the analytics, without
// depending on them.
struct ChatSessionHooks {
    // Brings the native router up to date with the panel's sources.
    std::function<QCoro::Task<>()> forceResync;
    // Reads the sources again (another conversation is open).
    std::function<QCoro::Task<>()> reloadSources;
    std::function<void()> useAnonymousMode;
    std::function<void()> logNewChat;
};

class ChatSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(ChatMessagesModel* messages READ messages CONSTANT)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)
    Q_PROPERTY(bool streaming READ streaming NOTIFY progressChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY progressChanged)
    Q_PROPERTY(QString currentConversationId READ currentConversationId NOTIFY openConversationChanged)

public:
    ChatSession(ChatSendPipeline::Services services, ChatSessionHooks hooks);
    ~ChatSession() override;

    ChatMessagesModel* messages() { return &messageRows_; }
    int messageCount() const { return static_cast<int>(messages_.size()); }
    bool streaming() const { return shownProgress_.busy(); }
    QString errorText() const;
    QString currentConversationId() const;

    // The send pipeline, which writes the stream state.
    ChatSendPipeline& pipeline() { return *pipeline_; }
    // Where the last send stands, whichever conversation is open.
    const ChatState& stream() const { return stream_; }
    // The conversation the stream state belongs to: the one the last send
    // was asked in, empty while that send has no conversation yet. Its
    // progress shows only while that conversation is open.
    const QString& streamConversationId() const { return streamConversationId_; }
    void showStream(ChatState state);
    void setStreamConversation(const QString& conversationId);
    const std::optional<Conversation>& openConversation() const { return open_; }
    const QList<Message>& messageList() const { return messages_; }
    // Opens the conversation with the messages shown of it; none shows the
    // empty chat of a conversation still to be made.
    void show(std::optional<Conversation> conversation, QList<Message> messages);
    // Opens the conversation a send has just made, keeping the messages.
    void openCreated(const Conversation& conversation);
    // Adds what a send produced to the list, while its conversation is open.
    void showInConversation(const QString& conversationId, const Message& message);
    // After a conversation is deleted: an answer still on its way into it
    // stops, and it is closed when it was the open one.
    void letGoOf(const QString& conversationId);
    // After all data is deleted: no answer running, no open conversation.
    void stopAndClose();

    // The first frame: an empty message list and anonymous mode, whatever
    // was stored; the open conversation is left as it is.
    Q_INVOKABLE void initialize();
    // Trimmed; the router resynchronised first (and waited for) when the
    // message carries context; messageHandedOver once the pipeline has it.
    Q_INVOKABLE void send(const QString& text);
    Q_INVOKABLE void cancelStreaming();
    Q_INVOKABLE void retryLastMessage();
    Q_INVOKABLE void regenerateLastMessage();
    // No open conversation, an empty list and anonymous mode; the pipeline
    // creates the conversation document with the first message.
    Q_INVOKABLE void newConversation();
    // Opens a stored conversation with its messages and reloads the sources;
    // conversationSwitched once it is open, nothing for one that is gone.
    Q_INVOKABLE void switchToConversation(const QString& conversationId);

signals:
    void messagesChanged();
    // Every change of the send's progress, each streamed chunk included.
    void progressChanged();
    void openConversationChanged();
    void messageHandedOver();
    void conversationSwitched();
    // Every state the send pipeline writes, shown or not.
    void streamChanged();

private:
    void showState();
    ChatProgress progress() const;
    QCoro::Task<> sendInOrder(QString text);
    QCoro::Task<> switchTo(QString conversationId);

    std::shared_ptr<ConversationRepository> conversations_;
    std::shared_ptr<ChatContext> context_;
    ChatSessionHooks hooks_;
    std::optional<Conversation> open_;
    QList<Message> messages_;
    ChatState stream_ = ChatStateIdle{};
    QString streamConversationId_;
    ChatMessagesModel messageRows_;
    ChatProgress shownProgress_;
    int shownMessageCount_ = 0;
    QString shownConversationId_;
    // Last: it goes first, while what it writes into is still there.
    std::unique_ptr<ChatSendPipeline> pipeline_;
};
