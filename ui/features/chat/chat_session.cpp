#include "features/chat/chat_session.hpp"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "core/errors/failure_text.hpp"
#include "features/chat/presentation/chat_send_order.hpp"
#include "features/models/model_selection.hpp"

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

bool isBusy(const ChatState& state) {
    return std::holds_alternative<ChatStateSending>(state) || std::holds_alternative<ChatStateStreaming>(state);
}

bool sameProgress(const ChatProgress& a, const ChatProgress& b) { return a.kind == b.kind && a.text == b.text; }

// Whether the message will carry context, so that the router is brought up
// to date first: a mode other than anonymous and at least one included source.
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

// The send and answer under way in one conversation (or in the new one the
// user had open when it was asked, while it is being made), and the
// questions asked there meanwhile, which go after it.
struct ChatSession::Answer {
    QString conversationId;
    int draft = 0;
    ChatState state = ChatStateSending{};
    std::shared_ptr<ChatSendPipeline::Send> send;
    // The conversation as far as this send knows it: the history it was
    // sent with, its question and its answer; the next question's history.
    QList<Message> transcript;
    QList<ChatSendRequest> waiting;
    // Counts its sends: only the latest one reports into it.
    int sends = 0;
};

ChatSession::ChatSession(ChatSendPipeline::Services services, ChatSessionHooks hooks)
    : conversations_(services.conversations), context_(services.context), hooks_(std::move(hooks)) {
    // A new model selection makes a new client, which a retry should reach
    // without the old one's error in the way. Answers under way go on with
    // the client they started with.
    connect(services.modelSelection.get(), &ModelSelection::selectionChanged, this, &ChatSession::clearErrors);
    pipeline_ = std::make_unique<ChatSendPipeline>(std::move(services));
    showState();
}

ChatSession::~ChatSession() = default;

bool ChatSession::isOpen(const Answer& answer) const {
    if (answer.conversationId.isEmpty()) {
        return !open_ && draft_ == answer.draft;
    }
    return open_ && open_->id == answer.conversationId;
}

std::shared_ptr<ChatSession::Answer> ChatSession::shownAnswer() const {
    const auto found = std::find_if(answers_.begin(), answers_.end(), [&](const auto& answer) { return isOpen(*answer); });
    return found == answers_.end() ? nullptr : *found;
}

const ChatState& ChatSession::stream() const {
    static const ChatState idle = ChatStateIdle{};
    const std::shared_ptr<Answer> shown = shownAnswer();
    return shown ? shown->state : idle;
}

// A send's progress shows only in the conversation it was asked in.
ChatProgress ChatSession::progress() const { return progressOf(stream()); }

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
    if (!conversation) {
        ++draft_;
    }
    open_ = std::move(conversation);
    messages_ = std::move(messages);
    showState();
}

void ChatSession::showInConversation(const QString& conversationId, const Message& message) {
    if (open_ && open_->id == conversationId) {
        messages_.append(message);
        showState();
    }
}

ChatSendRequest ChatSession::requestHere(QString question, QList<Message> history, bool resyncFirst) const {
    return ChatSendRequest{std::move(question), std::move(history), currentConversationId(), !context_->isAnonymous(),
                           resyncFirst && carriesContext(*context_)};
}

void ChatSession::send(const QString& text) {
    QString question = text.trimmed();
    if (question.isEmpty()) {
        return;
    }
    ask(requestHere(std::move(question), messages_, true));
    emit messageHandedOver();
}

void ChatSession::ask(ChatSendRequest request) {
    std::shared_ptr<Answer> answer = shownAnswer();
    if (answer && isBusy(answer->state)) {
        answer->waiting.append(std::move(request));
        return;
    }
    if (!answer) {
        answer = std::make_shared<Answer>();
        answer->conversationId = request.conversationId;
        answer->draft = draft_;
        answers_.push_back(answer);
    }
    start(answer, std::move(request));
}

void ChatSession::start(const std::shared_ptr<Answer>& answer, ChatSendRequest request) {
    answer->state = ChatStateSending{};
    answer->transcript = request.history;
    showState();
    const std::weak_ptr<Answer> weak = answer;
    const int number = ++answer->sends;
    answer->send = ChatSendPipeline::makeSend(std::move(request), [this, weak, number](const ChatSendEvent& event) {
        onReport(weak, number, event);
    });
    pipeline_->run(answer->send);
}

void ChatSession::onReport(const std::weak_ptr<Answer>& weak, int send, const ChatSendEvent& event) {
    const std::shared_ptr<Answer> answer = weak.lock();
    const bool live =
        answer && answer->sends == send && std::find(answers_.begin(), answers_.end(), answer) != answers_.end();
    if (const auto* made = std::get_if<Conversation>(&event)) {
        if (live) {
            // Opened only while the user is still in the new conversation it was asked in.
            const bool askedHere = isOpen(*answer);
            answer->conversationId = made->id;
            if (askedHere) {
                open_ = *made;
                showState();
            }
        }
    } else if (const auto* message = std::get_if<Message>(&event)) {
        if (live) {
            answer->transcript.append(*message);
        }
        // A message of no conversation (the answer so far of one that failed)
        // is shown in the conversation it was asked in, unstored.
        showInConversation(message->conversationId.value_or(answer ? answer->conversationId : QString()), *message);
    } else if (live) {
        onStateReported(answer, std::get<ChatState>(event));
    }
}

void ChatSession::onStateReported(const std::shared_ptr<Answer>& answer, ChatState state) {
    if (const auto* error = std::get_if<ChatStateError>(&state); error && !isOpen(*answer)) {
        // Nobody sees the error banner of a conversation not open: the
        // conversation keeps the error instead, as it keeps a service's.
        answer->state = ChatStateSending{};
        pipeline_->keepFailure(answer->send, error->message);
        return;
    }
    answer->state = std::move(state);
    if (!isBusy(answer->state)) {
        onEnded(answer);
    }
    showState();
    if (isOpen(*answer)) {
        emit streamChanged();
    }
}

void ChatSession::onEnded(const std::shared_ptr<Answer>& answer) {
    answer->send.reset();
    if (!answer->waiting.isEmpty()) {
        ChatSendRequest next = answer->waiting.takeFirst();
        next.history = answer->transcript;
        next.conversationId = answer->conversationId;
        start(answer, std::move(next));
    } else if (std::holds_alternative<ChatStateIdle>(answer->state)) {
        forget(answer);
    }
}

void ChatSession::forget(const std::shared_ptr<Answer>& answer) { std::erase(answers_, answer); }

void ChatSession::stop(const std::shared_ptr<Answer>& answer, ChatSendPipeline::Question question) {
    if (answer->send) {
        if (const std::optional<Message> partial = pipeline_->stop(answer->send, question); partial && isOpen(*answer)) {
            answer->transcript.append(*partial);
            messages_.append(*partial);
        }
    }
    answer->state = ChatStateIdle{};
    if (question == ChatSendPipeline::Question::drop) {
        answer->waiting.clear();
    }
    onEnded(answer);
}

void ChatSession::clearErrors() {
    std::erase_if(answers_, [](const auto& answer) { return std::holds_alternative<ChatStateError>(answer->state); });
    showState();
}

void ChatSession::letGoOf(const QString& conversationId) {
    // An answer still on its way would store itself into the deleted
    // conversation, whether it is open or not.
    const auto found = std::find_if(answers_.begin(), answers_.end(),
                                    [&](const auto& answer) { return answer->conversationId == conversationId; });
    if (found != answers_.end()) {
        stop(*found, ChatSendPipeline::Question::drop);
    }
    if (open_ && open_->id == conversationId) {
        show(std::nullopt, {});
    }
    showState();
}

void ChatSession::stopAndClose() {
    for (const std::shared_ptr<Answer>& answer : std::vector(answers_)) {
        stop(answer, ChatSendPipeline::Question::drop);
    }
    answers_.clear();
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

void ChatSession::cancelStreaming() {
    if (const std::shared_ptr<Answer> answer = shownAnswer()) {
        stop(answer, ChatSendPipeline::Question::keep);
    }
    showState();
    emit streamChanged();
}

void ChatSession::retryLastMessage() {
    if (const auto question = retryQuestion(messages_)) {
        send(*question);
    }
}

void ChatSession::regenerateLastMessage() {
    if (auto request = regenerateRequest(messages_)) {
        ask(requestHere(std::move(request->question), std::move(request->history), false));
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
