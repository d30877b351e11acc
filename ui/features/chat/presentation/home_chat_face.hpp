#pragma once
// The home page's face of the chat: the open conversation's messages and
// the send's progress, and the page's chat actions (send in the home page's
// order, stop, retry, regenerate, and the conversation actions of
// home_conversation_actions.hpp).
//   HomePage { chat: HomeChat {} ... }
// errorText is the chat's error state (shown with Retry), or the failure of
// one of the chat's holders; nothing else fails into QML: the conversation
// actions report on the console.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/state_face.hpp"
#include "features/chat/presentation/chat_messages_model.hpp"
#include "features/chat/presentation/providers/chat_providers.hpp"

class HomeChatFace : public StateFace {
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeChat)
    Q_PROPERTY(ChatMessagesModel* messages READ messages CONSTANT)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)
    Q_PROPERTY(bool streaming READ streaming NOTIFY progressChanged)
    Q_PROPERTY(QString errorText READ chatErrorText NOTIFY progressChanged)
    Q_PROPERTY(QString currentConversationId READ currentConversationId NOTIFY openConversationChanged)

public:
    explicit HomeChatFace(ProviderContainer& container = ProviderContainer::root());

    ChatMessagesModel* messages() { return &messageRows_; }
    int messageCount() const;
    bool streaming() const;
    QString chatErrorText() const;
    QString currentConversationId() const;

    Q_INVOKABLE void initialize();
    // Trimmed; the router resynchronised first (and waited for) when the
    // message carries context; messageHandedOver once the chat has it.
    Q_INVOKABLE void send(const QString& text);
    Q_INVOKABLE void cancelStreaming();
    Q_INVOKABLE void retryLastMessage();
    Q_INVOKABLE void regenerateLastMessage();
    Q_INVOKABLE void newConversation();
    // conversationSwitched once it is open; nothing for one that is gone.
    Q_INVOKABLE void switchToConversation(const QString& conversationId);

signals:
    void messagesChanged();
    // Every change of the chat state, each streamed chunk included.
    void progressChanged();
    void openConversationChanged();
    void messageHandedOver();
    void conversationSwitched();

private:
    void show();
    ChatProgress progress() const;
    QList<Message> shownMessages() const;
    QCoro::Task<> sendInOrder(QString text);
    QCoro::Task<> switchTo(QString conversationId);

    ProviderContainer& container_;
    FollowedHolder<ChatStateNotifier> chat_;
    FollowedHolder<ConversationMessagesNotifier> messages_;
    FollowedHolder<CurrentConversationNotifier> current_;
    ChatMessagesModel messageRows_;
    ChatProgress shownProgress_;
    int shownMessageCount_ = 0;
    QString shownConversationId_;
};
