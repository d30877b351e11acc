/*
 * Joins the chat state, the message list and the current conversation into what the home page
 * reads, and turns the page's actions into sends and conversation changes. A change in a holder
 * leads to show, which refreshes the rows and compares the new values with the shown ones to
 * decide which signals to emit. The shown values are written only there. Sending and switching run
 * as coroutines that may outlast the face, so they check that it still exists before they emit.
 */
#include "features/chat/presentation/home_chat_face.hpp"

#include <QPointer>

#include "app/providers/context_providers.hpp"
#include "features/chat/domain/chat_context.hpp"
#include "features/chat/presentation/chat_send_order.hpp"
#include "features/chat/presentation/home_conversation_actions.hpp"

namespace {

ChatProgress progressOf(const ChatState& state) {
    if (std::holds_alternative<ChatStateSending>(state)) {
        return {ChatProgress::Kind::sending, {}};
    }
    if (const auto* streaming = std::get_if<ChatStateStreaming>(&state)) {
        return {ChatProgress::Kind::streaming, streaming->partialContent};
    }
    if (const auto* error = std::get_if<ChatStateError>(&state)) {
        return {ChatProgress::Kind::error, error->message};
    }
    // Any other state counts as idle with no text.
    return {};
}

// The text is compared too, because during an answer the kind stays streaming and only the text
// tells one chunk from the next.
bool sameProgress(const ChatProgress& a, const ChatProgress& b) { return a.kind == b.kind && a.text == b.text; }

// Whether the message will carry context: a mode other than anonymous and
// at least one included source.
bool carriesContext(const ChatContext& context) {
    if (context.isAnonymous()) {
        return false;
    }
    const QList<ContextSource> sources = context.sources();
    return std::any_of(sources.begin(), sources.end(),
                       [&](const ContextSource& source) { return context.mixOf(source.id).included; });
}

}  // namespace

HomeChatFace::HomeChatFace(ProviderContainer& container)
    : container_(container),
      chat_(*this, chatStateNotifierProvider, container),
      messages_(*this, conversationMessagesProvider, container),
      current_(*this, currentConversationProvider, container) {
    connect(this, &StateFace::stateChanged, this, &HomeChatFace::show);
    // A holder's failure is not part of shownProgress_, so show cannot detect it; passing the
    // signal on makes QML read errorText again.
    connect(this, &StateFace::errorTextChanged, this, &HomeChatFace::progressChanged);
    // Takes in the state that exists already, since the connections above report only later
    // changes.
    show();
}

// A send's progress shows only in the conversation it was asked in.
ChatProgress HomeChatFace::progress() const {
    const ChatStateNotifier* chat = chat_.get();
    // An answer running in conversation A therefore shows as idle while B is open, and appears
    // again once A is reopened.
    if (chat == nullptr || chat->stateConversationId() != currentConversationId()) {
        return {};
    }
    return progressOf(chat->state());
}

QList<Message> HomeChatFace::shownMessages() const {
    return messages_.get() != nullptr ? messages_.get()->state() : QList<Message>{};
}

void HomeChatFace::show() {
    const ChatProgress next = progress();
    const QList<Message> messages = shownMessages();
    // The rows are updated before any signal goes out, so a handler that looks at the list already
    // finds the new one.
    messageRows_.show(messages, next);
    // The signal serves messageCount, so a message replaced by another at equal length emits
    // nothing here.
    if (messages.size() != shownMessageCount_) {
        // Stored before emitting, because the getter that QML calls in response returns this
        // field.
        shownMessageCount_ = static_cast<int>(messages.size());
        emit messagesChanged();
    }
    if (!sameProgress(next, shownProgress_)) {
        shownProgress_ = next;
        emit progressChanged();
    }

    // The stored id only serves to notice a change; the property itself reads the holder.
    if (currentConversationId() != shownConversationId_) {
        shownConversationId_ = currentConversationId();
        emit openConversationChanged();
    }
}

int HomeChatFace::messageCount() const { return shownMessageCount_; }

// Also true while a message is still being prepared, before any answer text has arrived.
bool HomeChatFace::streaming() const { return shownProgress_.busy(); }

QString HomeChatFace::chatErrorText() const {
    // The chat's own error takes precedence over a failure of one of the holders.
    return shownProgress_.kind == ChatProgress::Kind::error ? shownProgress_.text.toString() : StateFace::errorText();
}

QString HomeChatFace::currentConversationId() const {
    // Gives an empty id both when the holder has no value and when no conversation is open.
    if (current_.get() == nullptr || !current_.get()->state()) {
        return {};
    }
    return current_.get()->state()->id;
}

void HomeChatFace::initialize() { initializeConversation(container_); }

void HomeChatFace::send(const QString& text) { sendInOrder(text); }

// The text is taken by value because the coroutine can suspend and outlive the string that the
// caller passed by reference.
QCoro::Task<> HomeChatFace::sendInOrder(QString text) {
    QPointer<HomeChatFace> self(this);
    // The steps capture the container instead of this, so they can still run after the face is
    // gone; the container has to outlive the send.
    ProviderContainer& container = container_;
    // Each step reads its provider when it is called, not when it is built, so it sees the state
    // of that moment.
    ChatSendSteps steps{
        [&container] { return container.read(conversationMessagesProvider)->state(); },
        [&container] { return carriesContext(*container.read(chatContextProvider)); },
        [&container] { return container.read(contextRouterSyncProvider)->forceResync(); },
        [&container](const QString& question, const QList<Message>& history) {
            // Not awaited: the chat state reports how the send goes on.
            container.read(chatStateNotifierProvider)->sendMessage(question, history);
        }};
    // self is tested after the await, as the page may have been closed during the wait.
    if (co_await sendChatMessage(std::move(steps), std::move(text)) && self) {
        emit self->messageHandedOver();
    }
}

void HomeChatFace::cancelStreaming() {
    if (ChatStateNotifier* chat = chat_.get()) {
        chat->cancelStreaming();
    }
}

void HomeChatFace::retryLastMessage() {
    if (const auto question = retryQuestion(shownMessages())) {
        send(*question);
    }
}

void HomeChatFace::regenerateLastMessage() {
    ChatStateNotifier* chat = chat_.get();
    const auto request = regenerateRequest(shownMessages());
    // Goes to the chat directly instead of through send, so the router is not resynchronised and
    // messageHandedOver is not emitted.
    if (chat != nullptr && request) {
        chat->sendMessage(request->question, request->history);
    }
}

void HomeChatFace::newConversation() { startNewConversation(container_); }

void HomeChatFace::switchToConversation(const QString& conversationId) { switchTo(conversationId); }

QCoro::Task<> HomeChatFace::switchTo(QString conversationId) {
    QPointer<HomeChatFace> self(this);
    // False covers a missing conversation as well as a failure that openConversation has already
    // reported; neither emits conversationSwitched.
    if (co_await openConversation(container_, std::move(conversationId)) && self) {
        emit self->conversationSwitched();
    }
}
