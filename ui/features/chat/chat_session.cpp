#include "features/chat/chat_session.hpp"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "core/errors/failure_text.hpp"
#include "features/chat/presentation/chat_send_order.hpp"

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
    return {};
}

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

void reportFailure(const QString& line) {
    qWarning().noquote() << line + asyncErrorText(std::current_exception());
}

}  // namespace

ChatSession::ChatSession(ChatSendPipeline::Services services, ChatSessionHooks hooks)
    : conversations_(services.conversations), context_(services.context), hooks_(std::move(hooks)) {
    pipeline_ = std::make_unique<ChatSendPipeline>(*this, std::move(services));
    showState();
}

ChatSession::~ChatSession() = default;

// A send's progress shows only in the conversation it was asked in.
ChatProgress ChatSession::progress() const {
    if (streamConversationId_ != currentConversationId()) {
        return {};
    }
    return progressOf(stream_);
}

void ChatSession::showStream(ChatState state) {
    stream_ = std::move(state);
    showState();
    emit streamChanged();
}

void ChatSession::setStreamConversation(const QString& conversationId) { streamConversationId_ = conversationId; }

void ChatSession::showState() {
    const ChatProgress next = progress();
    messageRows_.show(messages_, next);
    if (messages_.size() != shownMessageCount_) {
        shownMessageCount_ = static_cast<int>(messages_.size());
        emit messagesChanged();
    }
    if (!sameProgress(next, shownProgress_)) {
        shownProgress_ = next;
        emit progressChanged();
    }
    if (currentConversationId() != shownConversationId_) {
        shownConversationId_ = currentConversationId();
        emit openConversationChanged();
    }
}

QString ChatSession::errorText() const {
    return shownProgress_.kind == ChatProgress::Kind::error ? shownProgress_.text.toString() : QString();
}

QString ChatSession::currentConversationId() const { return open_ ? open_->id : QString(); }

void ChatSession::show(std::optional<Conversation> conversation, QList<Message> messages) {
    open_ = std::move(conversation);
    messages_ = std::move(messages);
    showState();
}

void ChatSession::openCreated(const Conversation& conversation) {
    open_ = conversation;
    showState();
}

void ChatSession::showInConversation(const QString& conversationId, const Message& message) {
    if (open_ && open_->id == conversationId) {
        messages_.append(message);
        showState();
    }
}

void ChatSession::letGoOf(const QString& conversationId) {
    // An answer still on its way would store itself into the deleted
    // conversation, whether it is open or not.
    pipeline_->stopAnswerIn(conversationId);
    if (open_ && open_->id == conversationId) {
        show(std::nullopt, {});
    }
}

void ChatSession::stopAndClose() {
    pipeline_->cancelStreaming();
    show(std::nullopt, {});
}

void ChatSession::initialize() {
    messages_.clear();
    showState();
    try {
        hooks_.useAnonymousMode();
    } catch (...) {
        reportFailure(QStringLiteral("❌ Error loading conversation: "));
    }
}

void ChatSession::send(const QString& text) { sendInOrder(text); }

QCoro::Task<> ChatSession::sendInOrder(QString text) {
    QPointer<ChatSession> self(this);
    ChatSendSteps steps{[self] { return self->messages_; },
                        [self] { return carriesContext(*self->context_); },
                        [self] { return self->hooks_.forceResync(); },
                        [self](const QString& question, const QList<Message>& history) {
                            // Not awaited: the pipeline's state reports how the send goes on.
                            if (self) {
                                self->pipeline_->sendMessage(question, history);
                            }
                        }};
    if (co_await sendChatMessage(std::move(steps), std::move(text)) && self) {
        emit self->messageHandedOver();
    }
}

void ChatSession::cancelStreaming() { pipeline_->cancelStreaming(); }

void ChatSession::retryLastMessage() {
    if (const auto question = retryQuestion(messages_)) {
        send(*question);
    }
}

void ChatSession::regenerateLastMessage() {
    if (const auto request = regenerateRequest(messages_)) {
        pipeline_->sendMessage(request->question, request->history);
    }
}

void ChatSession::newConversation() {
    show(std::nullopt, {});
    try {
        hooks_.useAnonymousMode();
        hooks_.logNewChat();
    } catch (...) {
        reportFailure(QStringLiteral("❌ Error creating new conversation: "));
    }
}

void ChatSession::switchToConversation(const QString& conversationId) { switchTo(conversationId); }

QCoro::Task<> ChatSession::switchTo(QString conversationId) {
    QPointer<ChatSession> self(this);
    try {
        const auto found = co_await conversations_->getConversationWithMessages(conversationId);
        if (!found || !self) {
            co_return;
        }
        self->show(found->first, found->second);
        co_await self->hooks_.reloadSources();
        if (self) {
            emit self->conversationSwitched();
        }
    } catch (...) {
        reportFailure(QStringLiteral("❌ Error switching to conversation: "));
    }
}
