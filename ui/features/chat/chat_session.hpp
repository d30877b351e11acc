#pragma once
// The open conversation as the home page shows it: which conversation is
// open, its messages as the message list's rows, and how the send asked in
// it goes (typing, the answer so far, a failure). Its actions are the
// page's: send, stop, retry, regenerate, a new conversation, opening a
// stored one. It owns every send and answer under way, one per
// conversation: each belongs to the conversation it was asked in, goes on
// there while another is open and shows again when that one is reopened;
// a question asked where an answer is still under way is sent after it.
// Of the conversations the user opens, the last one chosen is open, never
// one deleted since. Failures of the conversation actions are told on the
// console only; the screen keeps what it showed.
//   HomePage { chat: ChatSession ... }

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/presentation/from_application.hpp"
#include "features/chat/domain/conversation.hpp"
#include "features/models/domain/message.hpp"
#include "features/chat/presentation/chat_messages_model.hpp"
#include "features/chat/chat_send_pipeline.hpp"

class QJSEngine;
class QQmlEngine;

// What the chat asks of the context panel and of the analytics, without
// depending on them.
struct ChatSessionHooks {
    // Reads the sources again (another conversation is open).
    std::function<QCoro::Task<>()> reloadSources;
    std::function<void()> useAnonymousMode;
    std::function<void()> logNewChat;
};

class ChatSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ChatMessagesModel* messages READ messages CONSTANT)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)
    Q_PROPERTY(bool streaming READ streaming NOTIFY progressChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY progressChanged)
    Q_PROPERTY(QString currentConversationId READ currentConversationId NOTIFY openConversationChanged)

public:
    // QML's one instance is the application's own.
    static ChatSession* create(QQmlEngine*, QJSEngine*) { return FromApplication<ChatSession>::forQml(); }

    ChatSession(ChatSendPipeline::Services services, ChatSessionHooks hooks);
    ~ChatSession() override;

    ChatMessagesModel* messages() { return &messageRows_; }
    int messageCount() const { return static_cast<int>(messages_.size()); }
    bool streaming() const { return shownProgress_.busy(); }
    QString errorText() const;
    QString currentConversationId() const;

    // Where the send of the open conversation stands; idle when none runs there.
    const ChatState& stream() const;
    const std::optional<Conversation>& openConversation() const { return open_; }
    const QList<Message>& messageList() const { return messages_; }
    // Opens the conversation with the messages shown of it; none shows the
    // empty chat of a conversation still to be made. An opening still
    // reading its conversation no longer opens.
    void show(std::optional<Conversation> conversation, QList<Message> messages);
    // As a conversation's deletion begins: an opening of it under way no
    // longer opens (what it read may be gone by the time it lands).
    void stopOpening(const QString& conversationId);
    // After a conversation is deleted: an answer still on its way into it
    // stops, and it is closed when it was the open one.
    void letGoOf(const QString& conversationId);
    // After all data is deleted: no answer running, no open conversation.
    void stopAndClose();

    // The first frame: an empty message list and anonymous mode, whatever
    // was stored; the open conversation is left as it is.
    Q_INVOKABLE void initialize();
    // Takes the question whole: its conversation, its history, the context
    // panel and the service, model and key are those of this moment.
    // Trimmed; a blank text sends nothing. messageHandedOver once taken.
    Q_INVOKABLE void send(const QString& text);
    // Stops the open conversation's answer.
    Q_INVOKABLE void cancelStreaming();
    // Sends the last question again as it was shown and stored, after the
    // messages before it; the input keeps what it holds.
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
    // Every state the open conversation's send reports.
    void streamChanged();

private:
    struct Answer;

    struct Opening;

    void ask(ChatSendRequest request);
    void start(const std::shared_ptr<Answer>& answer, ChatSendRequest request);
    // The answer the send runs for, while it is the latest send there.
    std::shared_ptr<Answer> answerOf(const ChatSend* send) const;
    void onConversationMade(const ChatSend* send, const Conversation& conversation);
    void onMessageProduced(const ChatSend* send, const Message& message);
    void onStateReported(const std::shared_ptr<Answer>& answer, ChatState state);
    // A failure where nobody sees the error banner is kept as the answer.
    QCoro::Task<> keepFailure(QString conversationId, QString details, DeletionMark since);
    // Its send has ended: the next question waiting there goes, or it is let go.
    void onEnded(const std::shared_ptr<Answer>& answer);
    void stop(const std::shared_ptr<Answer>& answer, ChatSendPipeline::Question question);
    void forget(const std::shared_ptr<Answer>& answer);
    bool isOpen(const Answer& answer) const;
    std::shared_ptr<Answer> shownAnswer() const;
    ChatSendRequest requestHere(QString question, QList<Message> history) const;
    void showInConversation(const QString& conversationId, const Message& message);
    void clearErrors();
    void showState();
    ChatProgress progress() const;
    QCoro::Task<> switchTo(QString conversationId);

    std::shared_ptr<ConversationRepository> conversations_;
    std::shared_ptr<ChatContext> context_;
    std::shared_ptr<ModelSelection> modelSelection_;
    ChatSessionHooks hooks_;
    std::optional<Conversation> open_;
    // Counts the new conversations opened, so that a send asked in one
    // still to be made belongs to that one only.
    int draft_ = 0;
    QList<Message> messages_;
    // The conversation being read to be opened, if any: the user's latest choice.
    std::shared_ptr<Opening> opening_;
    std::vector<std::shared_ptr<Answer>> answers_;
    ChatMessagesModel messageRows_;
    ChatProgress shownProgress_;
    int shownMessageCount_ = 0;
    QString shownConversationId_;
    // Last: it goes first, while what it reports into is still there.
    std::unique_ptr<ChatSendPipeline> pipeline_;
};
