/*
 * Keeps the chat on screen apart from the answers under way, so that a question goes on being
 * answered while the user reads another conversation. A question becomes a request through
 * requestHere, and ask either starts it or queues it behind the busy answer of the same place. The
 * signals of the send come back through answerOf, change that answer's state and transcript, and
 * onEnded then starts the next waiting question or lets the answer go. What the user sees is
 * open_, messages_ and the state of the answer that isOpen matches. Code that changes these calls
 * showState afterwards, which compares them with what was last shown and emits the change signals.
 */
#include "features/chat/chat_session.hpp"

#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "core/errors/failure_text.hpp"
#include "features/chat/domain/chat_messages.hpp"
#include "features/chat/presentation/chat_send_order.hpp"
#include "features/models/model_selection.hpp"

namespace {

// A state that is none of these three, such as idle, gives a default-built progress.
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

// An error does not count as busy, so a question asked after one starts at once instead of waiting
// behind it.
bool isBusy(const ChatState& state) {
    return std::holds_alternative<ChatStateSending>(state) || std::holds_alternative<ChatStateStreaming>(state);
}

bool sameProgress(const ChatProgress& a, const ChatProgress& b) { return a.kind == b.kind && a.text == b.text; }

// Call it from inside a catch block: std::current_exception is null elsewhere and the details
// would be lost.
void reportFailure(const QString& line) {
    qWarning().noquote() << line + asyncErrorText(std::current_exception());
}

}  // namespace

// The send and answer under way in one conversation (or in the new one the
// user had open when it was asked, while it is being made), and the
// questions asked there meanwhile, which go after it.
struct ChatSession::Answer {
    // Empty until the conversation is made; until then draft tells which new conversation the
    // answer belongs to.
    QString conversationId;
    int draft = 0;
    ChatState state = ChatStateSending{};
    // Its latest send: only that one reports into it.
    std::shared_ptr<ChatSend> send;
    // The conversation as far as this send knows it: the history it was
    // sent with, its question and its answer; the next question's history.
    QList<Message> transcript;
    // Each keeps the context and model of its own key press, but its history and conversation id
    // are replaced when its turn comes.
    QList<ChatSendRequest> waiting;
};

// A stored conversation being read to be opened, and the messages its sends
// produced meanwhile, which the read may have missed.
struct ChatSession::Opening {
    QString conversationId;
    QList<Message> arrived;
};

ChatSession::ChatSession(ChatSendPipeline::Services services, ChatSessionHooks hooks)
    : conversations_(services.conversations),
      context_(services.context),
      modelSelection_(services.modelSelection),
      hooks_(std::move(hooks)) {
    // A new model selection makes a new client, which a retry should reach
    // without the old one's error in the way. Answers under way go on with
    // the client they started with.
    connect(services.modelSelection.get(), &ModelSelection::selectionChanged, this, &ChatSession::clearErrors);
    // Comes last because it moves services away, while the initialisers and the connection above
    // still read from it.
    pipeline_ = std::make_unique<ChatSendPipeline>(std::move(services));
    showState();
}

ChatSession::~ChatSession() = default;

// Without an id the draft number decides: an answer asked in draft 3 stops being open once show
// raises draft_ to 4, though both are new conversations with no id.
bool ChatSession::isOpen(const Answer& answer) const {
    if (answer.conversationId.isEmpty()) {
        return !open_ && draft_ == answer.draft;
    }
    return open_ && open_->id == answer.conversationId;
}

// ask adds an answer only when this finds none, so the open place has a single answer whose state
// can be shown.
std::shared_ptr<ChatSession::Answer> ChatSession::shownAnswer() const {
    const auto found = std::find_if(answers_.begin(), answers_.end(), [&](const auto& answer) { return isOpen(*answer); });
    return found == answers_.end() ? nullptr : *found;
}

// Gives a reference, hence the static idle value. A reference to an answer's state holds only
// while that answer stays in answers_, so read it at once rather than keep it.
const ChatState& ChatSession::stream() const {
    static const ChatState idle = ChatStateIdle{};
    const std::shared_ptr<Answer> shown = shownAnswer();
    return shown ? shown->state : idle;
}

// A send's progress shows only in the conversation it was asked in.
ChatProgress ChatSession::progress() const { return progressOf(stream()); }

// The rows are brought up to date before any signal goes out, and each shown value is stored
// before its signal, so a slot that reads back or calls in again meets the new values.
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

// Reads the progress last shown, so it agrees with the latest progressChanged rather than with a
// state not yet passed through showState.
QString ChatSession::errorText() const {
    return shownProgress_.kind == ChatProgress::Kind::error ? shownProgress_.text.toString() : QString();
}

QString ChatSession::currentConversationId() const { return open_ ? open_->id : QString(); }

void ChatSession::show(std::optional<Conversation> conversation, QList<Message> messages) {
    // A read still under way compares its own Opening with this one when it returns, so the reset
    // makes it give up.
    opening_.reset();
    if (!conversation) {
        // A fresh number parts this new conversation from the one before, whose answer may still
        // be on its way.
        ++draft_;
    }
    open_ = std::move(conversation);
    messages_ = std::move(messages);
    showState();
}

// The two cases are independent: when the open conversation is being read again, the message goes
// both to the screen now and to the list merged in after the read.
void ChatSession::showInConversation(const QString& conversationId, const Message& message) {
    if (opening_ && opening_->conversationId == conversationId) {
        opening_->arrived.append(message);
    }
    if (open_ && open_->id == conversationId) {
        messages_.append(message);
        showState();
    }
}

// Context and model are taken here, at the key press, so a question that waits in the queue is not
// affected by what the user selects later.
ChatSendRequest ChatSession::requestHere(QString question, QList<Message> history) const {
    return ChatSendRequest{std::move(question), std::move(history), currentConversationId(), std::nullopt,
                           context_->snapshot(), modelSelection_->take()};
}

void ChatSession::send(const QString& text) {
    QString question = text.trimmed();
    if (question.isEmpty()) {
        return;
    }
    ask(requestHere(std::move(question), messages_));
    emit messageHandedOver();
}

// With three questions asked quickly, the first starts and the other two wait in order. An answer
// left in error is reused, which replaces its error with the new send.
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
    auto send = std::make_shared<ChatSend>(std::move(request));
    // The connections below belong to the send, so capturing the shared pointer in them would make
    // it own itself and never be freed.
    const ChatSend* sent = send.get();
    connect(sent, &ChatSend::conversationMade, this,
            [this, sent](const Conversation& conversation) { onConversationMade(sent, conversation); });
    connect(sent, &ChatSend::messageProduced, this,
            [this, sent](const Message& message) { onMessageProduced(sent, message); });
    connect(sent, &ChatSend::stateEntered, this, [this, sent](const ChatState& state) {
        if (const std::shared_ptr<Answer> answer = answerOf(sent)) {
            onStateReported(answer, state);
        }
    });
    // Set before run, as the pipeline can signal before its first wait and answerOf would not yet
    // find the answer.
    answer->send = send;
    pipeline_->run(std::move(send));
}

// Gives null once the send has ended or been stopped, which is how late state reports are ignored.
std::shared_ptr<ChatSession::Answer> ChatSession::answerOf(const ChatSend* send) const {
    const auto found =
        std::find_if(answers_.begin(), answers_.end(), [&](const auto& answer) { return answer->send.get() == send; });
    return found == answers_.end() ? nullptr : *found;
}

void ChatSession::onConversationMade(const ChatSend* send, const Conversation& conversation) {
    const std::shared_ptr<Answer> answer = answerOf(send);
    if (!answer) {
        return;
    }
    // Opened only while the user is still in the new conversation it was asked in.
    const bool askedHere = isOpen(*answer);
    // Must follow the isOpen call: with an id set, isOpen would compare it with open_, still empty
    // here, and answer no.
    answer->conversationId = conversation.id;
    if (askedHere) {
        // Assigned directly instead of through show, which would replace the messages on screen
        // and drop a conversation being read.
        open_ = conversation;
        showState();
    }
}

// A stopped send may still store its question; that message no longer finds an answer but is shown
// all the same.
void ChatSession::onMessageProduced(const ChatSend* send, const Message& message) {
    const std::shared_ptr<Answer> answer = answerOf(send);
    if (answer) {
        answer->transcript.append(message);
    }
    // A message of no conversation (the answer so far of one that failed)
    // is shown in the conversation it was asked in, unstored.
    showInConversation(message.conversationId.value_or(send->conversationId()), message);
}

void ChatSession::onStateReported(const std::shared_ptr<Answer>& answer, ChatState state) {
    if (const auto* error = std::get_if<ChatStateError>(&state); error && !isOpen(*answer)) {
        // Nobody sees the error banner of a conversation not open: the
        // conversation keeps the error instead, as it keeps a service's.
        keepFailure(answer->conversationId, error->message, answer->send ? answer->send->since() : DeletionMark{});
        // error points into state, so this comes after its last use. Being idle also lets onEnded
        // forget the answer instead of keeping an error.
        state = ChatStateIdle{};
    }
    answer->state = std::move(state);
    // onEnded may start the next waiting question, so the state shown below can already be sending
    // again.
    if (!isBusy(answer->state)) {
        onEnded(answer);
    }
    showState();
    if (isOpen(*answer)) {
        emit streamChanged();
    }
}

// Not awaited by its caller, so it takes its arguments by value, holds the repository itself and
// touches no member after the wait.
QCoro::Task<> ChatSession::keepFailure(QString conversationId, QString details, DeletionMark since) {
    if (conversationId.isEmpty()) {
        qWarning().noquote() << "⚠️ Could not save error message: the send failed before its conversation was made";
        co_return;
    }
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    try {
        auto storing = storeInConversation(conversations, conversationId, errorMessage(details, conversationId), since);
        co_await std::move(storing);
    } catch (...) {
        reportFailure(QStringLiteral("⚠️ Could not save error message: "));
    }
}

// A waiting question goes on even after an error. With B and C waiting, B is taken now and C when
// B ends. The history comes from the transcript, since messages_ may belong to another
// conversation, and the id replaces the empty one of a question queued before the conversation was
// made. An error with nothing waiting stays, so that its banner can be seen.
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

// Also dismisses an answer in error, which has no send left. The partial answer joins the
// transcript so that the next question's history contains it. Callers refresh the screen
// afterwards.
void ChatSession::stop(const std::shared_ptr<Answer>& answer, ChatSendPipeline::Question question) {
    if (answer->send) {
        if (const std::optional<Message> partial = pipeline_->stop(answer->send, question); partial && isOpen(*answer)) {
            answer->transcript.append(*partial);
            messages_.append(*partial);
        }
    }
    answer->state = ChatStateIdle{};
    if (question == ChatSendPipeline::Question::drop) {
        // Otherwise onEnded would start the next question in a conversation that is gone.
        answer->waiting.clear();
    }
    onEnded(answer);
}

void ChatSession::clearErrors() {
    // No waiting question is lost here: onEnded starts one as soon as an error arrives, so an
    // answer still in error has an empty queue.
    std::erase_if(answers_, [](const auto& answer) { return std::holds_alternative<ChatStateError>(answer->state); });
    showState();
}

void ChatSession::stopOpening(const QString& conversationId) {
    if (opening_ && opening_->conversationId == conversationId) {
        opening_.reset();
    }
}

void ChatSession::letGoOf(const QString& conversationId) {
    stopOpening(conversationId);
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
    // Loops over a copy because stop removes the answer from answers_ through onEnded.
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
        // Stops the current answer alone; the next waiting question then starts.
        stop(answer, ChatSendPipeline::Question::keep);
    }
    showState();
    emit streamChanged();
}

void ChatSession::retryLastMessage() {
    if (auto retry = retryRequest(messages_)) {
        ChatSendRequest request = requestHere(std::move(retry->question), std::move(retry->history));
        // Carried over from the retried question; regenerating leaves it unset.
        request.asked = std::move(retry->asked);
        // The input is left as it is: what the user typed meanwhile stays.
        ask(std::move(request));
    }
}

void ChatSession::regenerateLastMessage() {
    if (auto request = regenerateRequest(messages_)) {
        ask(requestHere(std::move(request->question), std::move(request->history)));
    }
}

void ChatSession::newConversation() {
    // Done before the hooks, so the new conversation is open even when one of them throws.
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
    // The session may be destroyed during a wait, so what follows goes through this pointer and
    // checks it first.
    QPointer<ChatSession> self(this);
    const auto opening = std::make_shared<Opening>(Opening{conversationId, {}});
    // The object itself marks this choice. If the user picks A, then B, then A again, the first
    // read of A is dropped, which comparing ids would not achieve.
    opening_ = opening;
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    try {
        auto found = co_await conversations->getConversationWithMessages(conversationId);
        // Another choice made meanwhile (or the conversation deleted) wins.
        if (!self || self->opening_ != opening || !found) {
            co_return;
        }
        QList<Message>& messages = found->second;
        // If the read gave messages 1 and 2 while 2 and 3 arrived meanwhile, 2 is skipped and 3
        // appended.
        for (const Message& message : opening->arrived) {
            if (std::none_of(messages.begin(), messages.end(), [&](const Message& shown) { return shown.id == message.id; })) {
                messages.append(message);
            }
        }
        self->show(found->first, std::move(messages));
        // The messages are already on screen here; conversationSwitched waits for the sources, and
        // is not emitted if reloading them throws.
        co_await self->hooks_.reloadSources();
        if (self) {
            emit self->conversationSwitched();
        }
    } catch (...) {
        reportFailure(QStringLiteral("❌ Error switching to conversation: "));
    }
}
