/*
 * Takes a ChatSend from the key press to its last state: the question is stored, the context
 * assembled, the answer streamed and stored, and a new conversation named. run() goes as far as
 * the request to the model; startAnswer() then connects the stream, whose end continues in
 * onAnswerEnded() or onAnswerFailed(). What these steps share lives in the ChatSend, and its
 * signals tell the owner how it goes. Since stop() or the pipeline's destruction may come while a
 * coroutine is suspended, the flags and a QPointer are looked at again after a wait, before
 * anything more is reported.
 */
#include "features/chat/chat_send_pipeline.hpp"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <algorithm>

#include "core/errors/provider_exception.hpp"
#include "core/logging/user_text_log.hpp"
#include "core/errors/failure_text.hpp"
#include "core/store/store_error.hpp"
#include "core/utils/real_text.hpp"
#include "features/chat/domain/chat_messages.hpp"
#include "features/chat/domain/chat_prompts.hpp"
#include "features/context_panel/context_router_sync.hpp"
#include "features/models/data/collect_response.hpp"
#include "features/models/domain/answer_notes.hpp"
#include "features/models/model_selection.hpp"

namespace {

QString errorText(std::exception_ptr error) { return asyncErrorText(std::move(error)); }

// The details of a ProviderException, or none for any other failure.
std::optional<QString> providerDetails(std::exception_ptr error) {
    // Rethrowing is how the type behind an exception_ptr is found out. A ProviderException without
    // details gives the text "null" rather than none, because callers take none to mean that the
    // failure was not the provider's.
    try {
        std::rethrow_exception(error);
    } catch (const ProviderException& failure) {
        return failure.details().value_or(QStringLiteral("null"));
    } catch (...) {
        return std::nullopt;
    }
}

QString listText(const QStringList& items) { return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']'); }

void printStackTrace() { qWarning().noquote() << "Stack trace: (not recorded)"; }

// One lock for every source listed at the key press, included or not.
QList<SourceLock> sourceLocks(const SendContext& context) {
    QList<SourceLock> locks;
    for (const SendContext::Entry& entry : context.entries) {
        locks.append(SourceLock{entry.source.id, entry.mix.lockedRelevance, entry.mix.muted, entry.mix.soloed});
    }
    return locks;
}

void printBanner(const ChatSendRequest& request, const std::optional<QString>& recent, const ModelProvider& client) {
    QStringList includedNames;
    for (const ContextSource& source : request.context.included()) {
        includedNames.append(source.displayName());
    }
    const QString rule(80, QLatin1Char('='));
    qInfo().noquote() << QLatin1Char('\n') + rule;
    qInfo().noquote() << "🎯 CONTEXT ROUTER STATE";
    qInfo().noquote() << rule;
    qInfo().noquote() << "Context Mode: " + request.context.modeText;
    qInfo().noquote() << QStringLiteral("Registered Sources: %1").arg(includedNames.size());
    if (!includedNames.isEmpty()) {
        qInfo().noquote() << "  Sources: " + includedNames.join(QStringLiteral(", "));
    }
    qInfo().noquote() << "Recent Context: " + (recent ? QStringLiteral("%1 chars").arg(recent->size()) : QStringLiteral("none"));
    qInfo().noquote() << "Provider: " + QLatin1String(client.className());
    qInfo().noquote() << "\nThe native core's context router assembles the context from the registered sources";
    qInfo().noquote() << "   → assembleContextFromRouter() + prepend to prompt";
    qInfo().noquote() << rule + QLatin1Char('\n');
}

const QString deletedConversationText = QStringLiteral(
    "This conversation was deleted while your message was being sent, so it was not sent. Start a new conversation "
    "and send it again.");

}  // namespace

QCoro::Task<> ChatSendPipeline::timerPause(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }

ChatSendPipeline::ChatSendPipeline(Services services)
    : conversations_(std::move(services.conversations)),
      recentContext_(std::move(services.recentContext)),
      context_(std::move(services.context)),
      assembler_(std::move(services.assembler)),
      routerSync_(std::move(services.routerSync)),
      modelSelection_(std::move(services.modelSelection)),
      pause_(std::move(services.pause)) {}

// A run that is still suspended is not cancelled here: when it resumes it finds its QPointer null
// and returns without touching the members.
ChatSendPipeline::~ChatSendPipeline() = default;

QCoro::Task<> ChatSendPipeline::run(std::shared_ptr<ChatSend> send) {
    QPointer<ChatSendPipeline> self(this);
    // Two questions asked after a wait: going() is whether the send may still report and proceed,
    // kept() whether it may still store. A stop that keeps the question makes the first false and
    // leaves the second true. Both test self first, as the pipeline may be gone by then.
    const auto going = [&] { return self && !send->stopped_; };
    const auto kept = [&] { return self && !send->dropped_; };
    // A reference, not a copy: ensureConversation() writes the new conversation's id into the
    // send, and the lines below read it through this name.
    const ChatSendRequest& request = send->request_;
    // Taken before the first wait, so that a deletion at any later moment of the send counts as
    // newer and wins over its writes.
    send->since_ = conversations_->deletionMark();
    emit send->stateEntered(ChatStateSending{});
    // Kept outside the try because C++ allows no co_await inside a catch handler, and storing the
    // failure message has to wait.
    std::exception_ptr failure;
    try {
        // The question is shown and stored before anything that may fail, and
        // also when the send was stopped meanwhile: nothing typed is lost.
        co_await ensureConversation(send);
        // Only a dropped question or a vanished pipeline ends the run here; a merely stopped send
        // goes on to store its question and leaves at the going() check after that.
        if (!kept()) {
            co_return;
        }
        const Message question = request.asked.value_or(questionMessage(request.question, request.conversationId));
        if (!request.asked) {
            emit send->messageProduced(question);
        }
        // False means that the conversation was deleted after since_, which ends the send with its
        // own text; a failing write throws instead and is handled at the end of this method.
        const bool stored = co_await storeInConversation(conversations_, request.conversationId, question, send->since_);
        if (!going()) {
            co_return;
        }
        if (!stored) {
            emit send->stateEntered(ChatStateError{deletedConversationText});
            co_return;
        }
        std::optional<QString> recent;
        // Asked only near the start of a conversation: with three earlier messages it still is,
        // with four no longer. An anonymous send never asks.
        if (!request.context.anonymous && request.history.size() < 4) {
            recent = co_await recentContext_->execute();
            if (!going()) {
                co_return;
            }
            if (recent) {
                qInfo().noquote() << QStringLiteral("💡 Recent context available: %1 chars").arg(recent->size());
            }
        }
        // A local share of the selection, so that it outlives the pipeline if that is destroyed
        // while clientFor() is awaited.
        const std::shared_ptr<ModelSelection> selection = modelSelection_;
        const std::shared_ptr<ModelProvider> client = co_await selection->clientFor(request.model);
        if (!going()) {
            co_return;
        }
        printBanner(request, recent, *client);
        emit send->stateEntered(ChatStateSending{});
        co_await pause_(std::chrono::milliseconds(50));
        if (!going()) {
            co_return;
        }
        emit send->stateEntered(ChatStateSending{});

        // Until both assemblies have read it, the router holds the sources
        // the question was asked with, whatever the user changes meanwhile.
        RouterHold routerHold;
        if (request.context.carriesContext()) {
            auto holding = routerSync_->hold(request.context.included());
            routerHold = co_await std::move(holding);
            if (!going()) {
                co_return;
            }
        }
        qInfo().noquote() << "🔍 Retrieving context assembly for weights (provider: " + QLatin1String(client->className()) + ")";
        // The first pass has no token limit and serves the weights on display; the second, below,
        // works within the budget and yields the prompt. A failure in this one is logged there and
        // does not stop the send.
        co_await weightsPass(request);
        if (!going()) {
            co_return;
        }
        const std::optional<int> budget = client->calculateContextBudget(request.history);
        qInfo().noquote() << "💰 Context budget: " + (budget ? QString::number(*budget) : QStringLiteral("unlimited")) + " tokens";
        const QString prompt = co_await assemblyPass(request, budget);
        // Given back as soon as the second pass has read the router, before the pause and the
        // request, so that the hold does not last as long as the answer.
        routerHold.release();
        if (!going()) {
            co_return;
        }
        emit send->stateEntered(ChatStateSending{});
        co_await pause_(std::chrono::milliseconds(100));
        if (!going()) {
            co_return;
        }
        // Made anew when the key changed meanwhile: a deleted key is never sent.
        std::shared_ptr<ModelProvider> answering = co_await selection->clientFor(request.model);
        if (!going()) {
            co_return;
        }
        // Set before startAnswer(), which asks this client for the stream; stop() and the
        // labelling of the answer use the same one later.
        send->client_ = std::move(answering);
        startAnswer(send, prompt);
        // Returning from inside the try keeps a successful start away from the failure handling
        // below. The answer itself arrives later, through the stream's signals.
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "❌ Chat Error: " + errorText(failure);
    printStackTrace();
    // The failure is logged even for a stopped send, but shown or stored only for one that is
    // still going.
    if (!going()) {
        co_return;
    }
    // A provider's failure becomes a message in the conversation and the send ends idle; any other
    // failure is no message and ends the send in the error state.
    if (const std::optional<QString> details = providerDetails(failure)) {
        co_await storeFailureMessage(send, *details);
    } else {
        emit send->stateEntered(ChatStateError{errorText(failure)});
    }
}

// A send without a conversation makes one; its owner decides whether it opens.
// The conversation list follows the store and shows it by itself.
QCoro::Task<> ChatSendPipeline::ensureConversation(std::shared_ptr<ChatSend> send) {
    // A follow-up question already has its conversation, and so does a second call for the same
    // send, which makes it harmless for storeFailureMessage() to call this again.
    if (!send->request_.conversationId.isEmpty()) {
        co_return;
    }
    QPointer<ChatSendPipeline> self(this);
    // Held locally so that the repository lives until the creation is over, even if the pipeline
    // does not.
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    auto creating = conversations->createConversation(QStringLiteral("New Conversation"), send->since_);
    const Conversation created = co_await std::move(creating);
    // Written before the signal, so that a listener asking the send for its conversationId() gets
    // the new one, and written even when the pipeline is gone.
    send->request_.conversationId = created.id;
    if (self) {
        emit send->conversationMade(created);
    }
}

// The request is taken by value: the coroutine's own copy stays valid across its waits, whatever
// becomes of the caller's.
QCoro::Task<> ChatSendPipeline::weightsPass(ChatSendRequest request) {
    try {
        // Shared before the wait, because the members may be gone when the assembly comes back;
        // nothing after it goes through this.
        const std::shared_ptr<ChatContext> context = context_;
        const ContextAssemblyResult result =
            co_await assembler_->assembleContextWithLocks(request.question, sourceLocks(request.context), std::nullopt);
        qInfo().noquote() << "📦 assembleContextWithLocks returned:";
        qInfo().noquote() << "   hasContext: " + QString::fromLatin1(result.hasContext() ? "true" : "false");
        qInfo().noquote() << QStringLiteral("   formattedContext length: %1").arg(result.formattedContext().size());
        qInfo().noquote() << QStringLiteral("   weightedEntries length: %1").arg(result.weightedEntries().size());
        qInfo().noquote() << "   overflowedSources: " + listText(result.overflowedSources());
        // Updated before the test for context, so that an assembly in which nothing fitted still
        // shows what overflowed. The weights, in contrast, stay as they were when there is no
        // context.
        context->updateOverflowed(result.overflowedSources());
        if (!result.hasContext()) {
            qInfo().noquote() << "⚠️  No context in assembly result";
            co_return;
        }
        qInfo().noquote() << QStringLiteral("✅ Got context assembly with %1 entries").arg(result.weightedEntries().size());
        // The sources as they were listed at the key press, whose names the router holds.
        const QList<SendContext::Entry>& sources = request.context.entries;
        qInfo().noquote() << QStringLiteral("🔍 Building label to ID map from %1 sources").arg(sources.size());
        // Entries come back with a label, not an id, so names are the only link. Sources Notes
        // (a), Plan (b) and Notes (c) give Notes to c and Plan to b: a weight labelled Notes then
        // goes to c, and a gets none.
        QList<QPair<QString, QString>> idByName;  // in first-seen order; a later source replaces the id
        for (const SendContext::Entry& entry : sources) {
            const ContextSource& source = entry.source;
            const QString name = source.displayName();
            auto existing = std::find_if(idByName.begin(), idByName.end(), [&](const auto& entry) { return entry.first == name; });
            if (existing != idByName.end()) {
                existing->second = source.id;
            } else {
                idByName.append({name, source.id});
            }
            qInfo().noquote() << QStringLiteral("   \"%1\" -> %2").arg(name, source.id);
        }
        qInfo().noquote() << QStringLiteral("🔢 Matching %1 weighted entries from the native core to sources")
                                 .arg(result.weightedEntries().size());
        QList<QPair<QString, double>> weights;
        for (const WeightedContextEntryFFI& entry : result.weightedEntries()) {
            qInfo().noquote() << QStringLiteral("  - label: \"%1\", weight: %2")
                                     .arg(entry.label.value_or(QStringLiteral("unlabeled")))
                                     .arg(entry.weight, 0, 'f', 2);
            // Without a label there is nothing to match, so the entry is logged and left out of
            // the weights.
            if (!entry.label) {
                continue;
            }
            auto match = std::find_if(idByName.begin(), idByName.end(), [&](const auto& item) { return item.first == *entry.label; });
            if (match == idByName.end()) {
                qInfo().noquote() << QStringLiteral("    ✗ No source found with displayName: \"%1\"").arg(*entry.label);
                QStringList names;
                for (const auto& item : idByName) {
                    names.append(item.first);
                }
                qInfo().noquote() << "    Available displayNames: " + listText(names);
                continue;
            }
            // Several entries may lead to one source: the last weight wins and the first place is
            // kept. Weights 0.4 and then 0.7 for the same id leave a single 0.7.
            auto known = std::find_if(weights.begin(), weights.end(), [&](const auto& item) { return item.first == match->second; });
            if (known != weights.end()) {
                known->second = entry.weight;
            } else {
                weights.append({match->second, entry.weight});
            }
            qInfo().noquote() << "    ✓ Matched to sourceId: " + match->second;
        }
        QStringList weightTexts;
        for (const auto& [id, weight] : weights) {
            weightTexts.append(id + QStringLiteral(": ") + realToText(weight));
        }
        qInfo().noquote() << "📊 Final weightsMap: {" + weightTexts.join(QStringLiteral(", ")) + "}";
        // Handed over in one piece once all entries are matched, so that a failure on the way
        // leaves the earlier weights in place.
        context->updateWeights(weights);
    } catch (...) {
        // Not passed on: the question can be answered without weights, so run() goes on to the
        // second pass.
        qWarning().noquote() << "❌ Error retrieving context assembly: " + errorText(std::current_exception());
        printStackTrace();
    }
}

// Always comes back with something to send: the question with its context in front, or the bare
// question when there is no context, none may be added or the assembly fails.
QCoro::Task<QString> ChatSendPipeline::assemblyPass(ChatSendRequest request, std::optional<int> budget) {
    const QString& content = request.question;
    try {
        const std::shared_ptr<ChatContext> context = context_;
        const ContextAssemblyResult result =
            co_await assembler_->assembleContextWithLocks(content, sourceLocks(request.context), budget);
        // Replaces what the first pass reported: under the budget more sources may overflow than
        // without a limit, and this is the assembly the prompt is built from.
        context->updateOverflowed(result.overflowedSources());
        if (!result.hasContext()) {
            qInfo().noquote() << "ℹ️  No context available from router";
            co_return content;
        }
        if (request.context.anonymous) {
            // Anonymous: the assembly only serves the panel's display.
            qInfo().noquote() << "🕶️ Anonymous mode: the assembled context is not added to the prompt";
            co_return content;
        }
        if (!request.context.carriesContext()) {
            qInfo().noquote() << "ℹ️  No source was included when the message was sent: no context is added";
            co_return content;
        }
        qInfo().noquote() << QStringLiteral("📏 The native core assembled %1 chars of context").arg(result.formattedContext().size());
        // The text itself goes to its own logging category, which can be switched apart from the
        // general log; that one gets only its length.
        qCInfo(userTextLog).noquote() << "📄 Assembled context block:\n" + result.formattedContext() + QLatin1Char('\n');
        const QString prompt = buildPromptWithContext(content, result.formattedContext());
        qInfo().noquote() << "📝 Context prepended to prompt";
        co_return prompt;
    } catch (...) {
        qWarning().noquote() << "⚠️  Could not assemble context from router: " + errorText(std::current_exception());
        // Caught here rather than in run(), where it would end the send as an error: a failed
        // assembly costs the context, not the answer.
        co_return content;
    }
}

void ChatSendPipeline::startAnswer(const std::shared_ptr<ChatSend>& send, const QString& prompt) {
    // The send owns its stream, so that stop() can cancel exactly this request. The history goes
    // in as it was before the question, which travels in the prompt.
    send->stream_ = takeStream(send->client_->generateResponse(send->request_.history, prompt));
    // The handlers below belong to the stream's connections, and the send owns the stream. A
    // shared pointer in them would close a circle that keeps the send alive for good, hence the
    // weak one.
    const std::weak_ptr<ChatSend> weak = send;
    const auto going = [weak]() -> std::shared_ptr<ChatSend> {
        std::shared_ptr<ChatSend> answering = weak.lock();
        // Null once the send is released or stopped, so that a late chunk, end or failure is
        // ignored.
        return answering && !answering->stopped_ ? answering : nullptr;
    };
    connect(send->stream_.get(), &ResponseStream::chunkReceived, this, [going](const QString& chunk) {
        if (const std::shared_ptr<ChatSend> answering = going()) {
            // Each state carries the whole text so far: the chunks "Hel" and "lo" give "Hel" and
            // then "Hello". The copy in the state shares the buffer, which keeps a long answer
            // from being copied at every chunk.
            answering->buffer_.append(chunk);
            emit answering->stateEntered(ChatStateStreaming{answering->buffer_});
        }
    });
    connect(send->stream_.get(), &ResponseStream::finished, this, [this, going] {
        if (const std::shared_ptr<ChatSend> answering = going()) {
            // The task is not awaited: a QCoro coroutine starts at once and runs on when its task
            // is let go. Its own shared pointer keeps the send alive until it is done.
            onAnswerEnded(answering);
        }
    });
    connect(send->stream_.get(), &ResponseStream::failed, this, [this, going](const std::exception_ptr& error) {
        if (const std::shared_ptr<ChatSend> answering = going()) {
            onAnswerFailed(answering, error);
        }
    });
    // Comes last, so that a signal sent from within listen() already finds its handlers.
    send->stream_->listen();
}

QCoro::Task<> ChatSendPipeline::onAnswerEnded(std::shared_ptr<ChatSend> send) {
    // A cut answer without text (the whole budget spent before writing)
    // still says what happened.
    if (send->buffer_.isEmpty() && send->stream_->answerEnd() != AnswerEnd::cutAtLimit) {
        emit send->stateEntered(ChatStateIdle{});
        co_return;
    }
    const QString conversationId = send->request_.conversationId;
    // Labelled with the model that wrote it, also when the selection has
    // changed while it streamed.
    const Message answer = answerMessage(answerText(send->buffer_.toString(), send->stream_->answerEnd()),
                                         conversationId, send->client_->config().model());
    // Stored before the send ends, so that a question waiting for this answer
    // is stored after it; the streaming bubble shows the same text meanwhile.
    QPointer<ChatSendPipeline> self(this);
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    std::optional<QString> unsaved;
    // The save has three outcomes: stored is true; stored is false without an error, when the
    // conversation was deleted; or unsaved holds the text of a failure. The second ends idle like
    // the first but asks for no title.
    bool stored = false;
    try {
        stored = co_await storeInConversation(conversations, conversationId, answer, send->since_);
    } catch (...) {
        unsaved = errorText(std::current_exception());
        qWarning().noquote() << "⚠️ Could not save the answer: " + *unsaved;
    }
    // A stop during the save does not undo it: the answer may be in the store already, but the
    // send reports nothing more.
    if (!self || send->stopped_) {
        co_return;
    }
    // The message goes out before the closing state, so that a listener has the finished answer by
    // the time the streaming state ends.
    emit send->messageProduced(answer);
    if (unsaved) {
        // The answer stays shown (with Copy under it) but is gone after a
        // restart: the chat says so as it does for a question that could not
        // be stored, and goes on. Without the stored answer no title is asked for.
        emit send->stateEntered(ChatStateError{QStringLiteral("Could not save the answer: %1. It stays on screen until "
                                                              "another conversation is opened: copy it to keep it.")
                                                   .arg(*unsaved)});
        co_return;
    }
    emit send->stateEntered(ChatStateIdle{});
    // An empty history means that this was the conversation's first question. The idle state is
    // already out, so the naming holds nobody up, and its failures are logged without changing the
    // state.
    if (stored && send->request_.history.isEmpty()) {
        co_await nameConversation(send);
    }
}

// Names a new conversation after its first question, asking the service and
// model that answered it, with the key stored now: none when it was deleted.
QCoro::Task<> ChatSendPipeline::nameConversation(std::shared_ptr<ChatSend> send) {
    qInfo().noquote() << "🤖 Auto-generating conversation title...";
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    const std::shared_ptr<ModelSelection> selection = modelSelection_;
    const ChatSendRequest request = send->request_;
    try {
        const std::shared_ptr<ModelProvider> client = co_await selection->clientFor(request.model);
        auto collecting = collectResponse(*client, {}, titlePrompt(request.question));
        const QString answer = co_await std::move(collecting);
        const std::optional<QString> title = cleanTitle(answer);
        // Without a usable title the conversation keeps the name it has.
        if (!title) {
            co_return;
        }
        // Read only now, after the title has arrived, so that the update starts from the
        // conversation as it is stored at this point and not as it was when the question was sent.
        const std::optional<Conversation> conversation = co_await conversations->getConversationById(request.conversationId);
        if (!conversation) {
            co_return;
        }
        // The mark of the send goes along, so that a deletion between the read above and this
        // write still wins. It arrives as DocumentDeletedMeanwhile, which is caught ahead of the
        // general handler and logged as no failure.
        auto titling =
            conversations->updateConversation(conversation->copyWith(QDateTime::currentDateTime(), title), send->since());
        co_await std::move(titling);
        qInfo().noquote() << QStringLiteral(
                                 "✅ Conversation renamed to: \"%1\" (saved to DB, UI will refresh on next sidebar interaction)")
                                 .arg(*title);
    } catch (const DocumentDeletedMeanwhile&) {
        qInfo().noquote() << "⚠️ Not renaming the conversation deleted meanwhile " + request.conversationId;
    } catch (...) {
        qWarning().noquote() << "⚠️ Failed to auto-rename conversation: " + errorText(std::current_exception());
    }
}

QCoro::Task<> ChatSendPipeline::onAnswerFailed(std::shared_ptr<ChatSend> send, std::exception_ptr error) {
    qWarning().noquote() << "❌ Stream Error: " + errorText(error);
    // What arrived of an answer that did not end whole stays in view, unstored.
    if (std::optional<Message> partial = partialAnswer(*send)) {
        emit send->messageProduced(*partial);
    }
    // The same choice as in run(): details of a provider's failure are stored as a message, after
    // the partial answer above; anything else becomes the error state.
    if (const std::optional<QString> details = providerDetails(error)) {
        co_await storeFailureMessage(send, *details);
        co_return;
    }
    emit send->stateEntered(ChatStateError{errorText(error)});
}

QCoro::Task<> ChatSendPipeline::storeFailureMessage(std::shared_ptr<ChatSend> send, QString details) {
    QPointer<ChatSendPipeline> self(this);
    try {
        // Stored in the conversation the question was sent in; one is made
        // only when the send failed before it had one.
        co_await ensureConversation(send);
        const Message message = errorMessage(details, send->request_.conversationId);
        // Looked at again because ensureConversation() may have waited for a new conversation;
        // from here to the store call nothing suspends, so conversations_ can be used.
        if (!self || send->stopped_) {
            co_return;
        }
        // Shown before it is stored, so that a failing write, which is only logged, does not hide
        // from the user why the answer is missing.
        emit send->messageProduced(message);
        co_await storeInConversation(conversations_, send->request_.conversationId, message, send->since_);
    } catch (...) {
        qWarning().noquote() << "⚠️ Could not save error message: " + errorText(std::current_exception());
    }
    // Reached after a failed save as well: the send has to leave its sending or streaming state
    // either way.
    if (self && !send->stopped_) {
        emit send->stateEntered(ChatStateIdle{});
    }
}

// The answer so far, as it came, as a message of no conversation: shown, not stored.
std::optional<Message> ChatSendPipeline::partialAnswer(const ChatSend& send) {
    if (send.buffer_.isEmpty()) {
        return std::nullopt;
    }
    qInfo().noquote() << QStringLiteral("💾 Saving partial message: %1 characters").arg(send.buffer_.size());
    // The client is set whenever there is text, since chunks arrive only after startAnswer(),
    // which needs it. The label names the model that was writing.
    return answerMessage(send.buffer_.toString(), std::nullopt, send.client_->config().model());
}

// Ends a send at whatever point it has reached and hands back the text that had arrived, if there
// is any, for the caller to show.
std::optional<Message> ChatSendPipeline::stop(const std::shared_ptr<ChatSend>& send, Question question) {
    qInfo().noquote() << "⏹️ Cancelling stream...";
    // Marked first: whatever the client reports while it aborts belongs to
    // no send any more.
    send->stopped_ = true;
    // Read by run() while the conversation is still being made: a dropped question is then not
    // stored, any other is.
    send->dropped_ = question == Question::drop;
    std::optional<Message> partial;
    // No stream yet means that run() is still preparing: it sees stopped_ after its current wait
    // and returns. A second stop ends here too, because the first has let the stream go.
    if (!send->stream_) {
        return partial;
    }
    // Only this send's own request: the client may be writing summaries or
    // the builder's turn at the same time.
    try {
        send->client_->cancelGeneration(*send->stream_);
    } catch (...) {
        // A client that fails to abort does not spoil the stop: the send is already marked, so
        // later signals are ignored, and the text so far is still returned.
        qWarning().noquote() << "⚠️ Error cancelling provider: " + errorText(std::current_exception());
    }
    // Chunks that came during the abort are not in it, since the handlers drop them once stopped_
    // is set.
    partial = partialAnswer(*send);
    send->stream_.reset();
    return partial;
}
