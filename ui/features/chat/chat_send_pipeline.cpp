#include "features/chat/chat_send_pipeline.hpp"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <QUuid>
#include <algorithm>

#include "core/errors/provider_exception.hpp"
#include "core/logging/user_text_log.hpp"
#include "core/errors/failure_text.hpp"
#include "core/utils/real_text.hpp"
#include "features/chat/chat_session.hpp"
#include "features/chat/domain/chat_prompts.hpp"
#include "features/models/domain/answer_notes.hpp"
#include "features/models/domain/collect_response.hpp"
#include "features/models/domain/stream_handle.hpp"
#include "features/models/model_selection.hpp"

namespace {

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString errorText(std::exception_ptr error) { return asyncErrorText(std::move(error)); }

// The details of a ProviderException, or none for any other failure.
std::optional<QString> providerDetails(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProviderException& failure) {
        return failure.details().value_or(QStringLiteral("null"));
    } catch (...) {
        return std::nullopt;
    }
}

Message assistantMessage(const QString& content, std::optional<QString> conversationId,
                         std::optional<QString> modelName) {
    return Message{newId(),       content, MessageRole::assistant, QDateTime::currentDateTime(), std::move(conversationId),
                   std::nullopt, std::move(modelName), std::nullopt};
}

QString listText(const QStringList& items) { return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']'); }

void printStackTrace() { qWarning().noquote() << "Stack trace: (not recorded)"; }

// Names a new conversation after its first message, asking the client that
// answered it.
QCoro::Task<> autoRenameConversationIfNeeded(std::shared_ptr<ConversationRepository> conversations,
                                             std::shared_ptr<ModelProvider> client,
                                             QString conversationId, QString content, qsizetype historySize) {
    if (historySize != 0) {
        co_return;
    }
    qInfo().noquote() << "🤖 Auto-generating conversation title...";
    try {
        const QString answer = co_await collectResponse(*client, {}, titlePrompt(content));
        const std::optional<QString> title = cleanTitle(answer);
        if (!title) {
            co_return;
        }
        const std::optional<Conversation> conversation = co_await conversations->getConversationById(conversationId);
        if (!conversation) {
            co_return;
        }
        co_await conversations->updateConversation(conversation->copyWith(QDateTime::currentDateTime(), title));
        qInfo().noquote() << QStringLiteral(
                                 "✅ Conversation renamed to: \"%1\" (saved to DB, UI will refresh on next sidebar interaction)")
                                 .arg(*title);
    } catch (...) {
        qWarning().noquote() << "⚠️ Failed to auto-rename conversation: " + errorText(std::current_exception());
    }
}

// Stores what a send produced with its conversation, unless the conversation
// was deleted meanwhile (it or all data), so that nothing of it comes back;
// whether it was stored.
QCoro::Task<bool> storeInConversation(std::shared_ptr<ConversationRepository> conversations, QString conversationId,
                                      Message message) {
    const std::optional<Conversation> conversation = co_await conversations->getConversationById(conversationId);
    if (!conversation) {
        qWarning().noquote() << "⚠️ Not storing a message of the deleted conversation " + conversationId;
        co_return false;
    }
    co_await conversations->addMessage(conversationId, message);
    co_return true;
}

}  // namespace

// One send: its message, the conversation it belongs to, and once the answer
// is under way the client that answers and its stream.
struct ChatSendPipeline::Run {
    QString content;
    QList<Message> history;
    QString conversationId;
    std::shared_ptr<ModelProvider> client;
    StreamHandle stream;
    // Shared with the streaming states: a chunk adds itself, not a copy of
    // the whole answer.
    GrowingText buffer;
};

QCoro::Task<> ChatSendPipeline::timerPause(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }

ChatSendPipeline::ChatSendPipeline(ChatSession& session, Services services)
    : conversations_(std::move(services.conversations)),
      recentContext_(std::move(services.recentContext)),
      context_(std::move(services.context)),
      assembler_(std::move(services.assembler)),
      session_(session),
      modelSelection_(std::move(services.modelSelection)),
      currentClient_(std::move(services.currentClient)),
      pause_(std::move(services.pause)) {
    // A new model selection makes a new client: back to idle, and the next
    // send uses it. An answer under way goes on with the client it started with.
    connect(modelSelection_.get(), &ModelSelection::selectionChanged, this, [this] { setState(ChatStateIdle{}); });
}

ChatSendPipeline::~ChatSendPipeline() = default;

void ChatSendPipeline::setState(ChatState state) { session_.showStream(std::move(state)); }

QCoro::Task<> ChatSendPipeline::sendMessage(QString content, QList<Message> history) {
    if (content.trimmed().isEmpty()) {
        co_return;
    }
    auto run = std::make_shared<Run>();
    run->content = std::move(content);
    run->history = std::move(history);
    if (const std::optional<Conversation>& open = session_.openConversation()) {
        run->conversationId = open->id;
    }
    if (run_ && run_->stream && run_->conversationId != run->conversationId) {
        background_.push_back(std::exchange(run_, nullptr));
    } else if (run_) {
        cancelStreaming();
    }
    run_ = run;
    session_.setStreamConversation(run->conversationId);
    co_await prepare(run);
}

bool ChatSendPipeline::isLive(const std::shared_ptr<Run>& run) const {
    return run_ == run || std::find(background_.begin(), background_.end(), run) != background_.end();
}

bool ChatSendPipeline::release(const std::shared_ptr<Run>& run) {
    if (run_ == run) {
        run_.reset();
        return true;
    }
    std::erase(background_, run);
    return false;
}

void ChatSendPipeline::stopAnswerIn(const QString& conversationId) {
    if (run_ && run_->conversationId == conversationId) {
        cancelStreaming();
    }
    // A run let go ends its request with its stream.
    std::erase_if(background_, [&](const std::shared_ptr<Run>& run) { return run->conversationId == conversationId; });
}

// Whatever the send produces belongs to the conversation it was asked in; the
// open list shows it only while that conversation is the open one.
void ChatSendPipeline::showInConversation(const QString& conversationId, const Message& message) {
    session_.showInConversation(conversationId, message);
}

QCoro::Task<> ChatSendPipeline::prepare(std::shared_ptr<Run> run) {
    QPointer<ChatSendPipeline> self(this);
    const auto current = [&] { return self && self->isCurrent(run); };
    setState(ChatStateSending{});
    std::exception_ptr failure;
    try {
        co_await ensureConversation(run);
        if (!current()) {
            co_return;
        }
        const ChatContext& context = *context_;
        const bool usesContext = !context.isAnonymous();
        std::optional<QString> recent;
        if (usesContext && run->history.size() < 4) {
            recent = co_await recentContext_->execute();
            if (!current()) {
                co_return;
            }
            if (recent) {
                qInfo().noquote() << QStringLiteral("💡 Recent context available: %1 chars").arg(recent->size());
            }
        }
        QStringList includedNames;
        if (usesContext) {
            for (const ContextSource& source : context.sources()) {
                if (context.mixOf(source.id).included) {
                    includedNames.append(source.displayName());
                }
            }
        }
        const std::shared_ptr<ModelProvider> client = currentClient_();
        const QString rule(80, QLatin1Char('='));
        qInfo().noquote() << QLatin1Char('\n') + rule;
        qInfo().noquote() << "🎯 CONTEXT ROUTER STATE";
        qInfo().noquote() << rule;
        qInfo().noquote() << "Context Mode: " + context.modeText();
        qInfo().noquote() << QStringLiteral("Registered Sources: %1").arg(includedNames.size());
        if (!includedNames.isEmpty()) {
            qInfo().noquote() << "  Sources: " + includedNames.join(QStringLiteral(", "));
        }
        qInfo().noquote() << "Recent Context: " + (recent ? QStringLiteral("%1 chars").arg(recent->size()) : QStringLiteral("none"));
        qInfo().noquote() << "Provider: " + QLatin1String(client->className());
        qInfo().noquote() << "\nThe native core's context router assembles the context from the registered sources";
        qInfo().noquote() << "   → assembleContextFromRouter() + prepend to prompt";
        qInfo().noquote() << rule + QLatin1Char('\n');

        const Message userMessage{newId(), run->content, MessageRole::user, QDateTime::currentDateTime(),
                                  run->conversationId, std::nullopt, std::nullopt, std::nullopt};
        showInConversation(run->conversationId, userMessage);
        co_await conversations_->addMessage(run->conversationId, userMessage);
        if (!current()) {
            co_return;
        }
        setState(ChatStateSending{});
        co_await pause_(std::chrono::milliseconds(50));
        if (!current()) {
            co_return;
        }
        setState(ChatStateSending{});

        qInfo().noquote() << "🔍 Retrieving context assembly for weights (provider: " + QLatin1String(client->className()) + ")";
        co_await weightsPass(run->content);
        if (!current()) {
            co_return;
        }
        const std::optional<int> budget = client->calculateContextBudget(run->history);
        qInfo().noquote() << "💰 Context budget: " + (budget ? QString::number(*budget) : QStringLiteral("unlimited")) + " tokens";
        const QString prompt = co_await assemblyPass(run->content, budget, usesContext);
        if (!current()) {
            co_return;
        }
        setState(ChatStateSending{});
        co_await pause_(std::chrono::milliseconds(100));
        if (!current()) {
            co_return;
        }
        run->client = client;
        startAnswer(run, prompt);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "❌ Chat Error: " + errorText(failure);
    printStackTrace();
    if (!current()) {
        co_return;
    }
    if (const std::optional<QString> details = providerDetails(failure)) {
        co_await storeFailureMessage(run, *details);
    } else {
        run_.reset();
        setState(ChatStateError{errorText(failure)});
    }
}

// A send without a conversation makes one and opens it; the conversation list
// follows the store and shows it by itself.
QCoro::Task<> ChatSendPipeline::ensureConversation(std::shared_ptr<Run> run) {
    if (!run->conversationId.isEmpty()) {
        co_return;
    }
    QPointer<ChatSendPipeline> self(this);
    const Conversation created = co_await conversations_->createConversation(QStringLiteral("New Conversation"));
    run->conversationId = created.id;
    if (self && self->isCurrent(run)) {
        // Owned before it opens, so that the screen never sees the state without its conversation.
        self->session_.setStreamConversation(created.id);
        self->session_.openCreated(created);
    }
}

QList<SourceLock> ChatSendPipeline::buildSourceLocks() const {
    QList<SourceLock> locks;
    for (const ContextSource& source : context_->sources()) {
        const SourceMix mix = context_->mixOf(source.id);
        locks.append(SourceLock{source.id, mix.lockedRelevance, mix.muted, mix.soloed});
    }
    return locks;
}

QCoro::Task<> ChatSendPipeline::weightsPass(QString content) {
    try {
        const std::shared_ptr<ChatContext> context = context_;
        const ContextAssemblyResult result =
            co_await assembler_->assembleContextWithLocks(content, buildSourceLocks(), std::nullopt);
        qInfo().noquote() << "📦 assembleContextWithLocks returned:";
        qInfo().noquote() << "   hasContext: " + QString::fromLatin1(result.hasContext() ? "true" : "false");
        qInfo().noquote() << QStringLiteral("   formattedContext length: %1").arg(result.formattedContext().size());
        qInfo().noquote() << QStringLiteral("   weightedEntries length: %1").arg(result.weightedEntries().size());
        qInfo().noquote() << "   overflowedSources: " + listText(result.overflowedSources());
        context->updateOverflowed(result.overflowedSources());
        if (!result.hasContext()) {
            qInfo().noquote() << "⚠️  No context in assembly result";
            co_return;
        }
        qInfo().noquote() << QStringLiteral("✅ Got context assembly with %1 entries").arg(result.weightedEntries().size());
        const QList<ContextSource> sources = context->sources();
        qInfo().noquote() << QStringLiteral("🔍 Building label to ID map from %1 sources").arg(sources.size());
        QList<QPair<QString, QString>> idByName;  // in first-seen order; a later source replaces the id
        for (const ContextSource& source : sources) {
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
        context->updateWeights(weights);
    } catch (...) {
        qWarning().noquote() << "❌ Error retrieving context assembly: " + errorText(std::current_exception());
        printStackTrace();
    }
}

QCoro::Task<QString> ChatSendPipeline::assemblyPass(QString content, std::optional<int> budget, bool usesContext) {
    try {
        const std::shared_ptr<ChatContext> context = context_;
        const ContextAssemblyResult result = co_await assembler_->assembleContextWithLocks(content, buildSourceLocks(), budget);
        context->updateOverflowed(result.overflowedSources());
        if (!result.hasContext()) {
            qInfo().noquote() << "ℹ️  No context available from router";
            co_return content;
        }
        if (!usesContext) {
            // Anonymous: the assembly only serves the panel's display.
            qInfo().noquote() << "🕶️ Anonymous mode: the assembled context is not added to the prompt";
            co_return content;
        }
        qInfo().noquote() << QStringLiteral("📏 The native core assembled %1 chars of context").arg(result.formattedContext().size());
        qCInfo(userTextLog).noquote() << "📄 Assembled context block:\n" + result.formattedContext() + QLatin1Char('\n');
        const QString prompt = buildPromptWithContext(content, result.formattedContext());
        qInfo().noquote() << "📝 Context prepended to prompt";
        co_return prompt;
    } catch (...) {
        qWarning().noquote() << "⚠️  Could not assemble context from router: " + errorText(std::current_exception());
        co_return content;
    }
}

void ChatSendPipeline::startAnswer(const std::shared_ptr<Run>& run, const QString& prompt) {
    run->stream = takeStream(run->client->generateResponse(run->history, prompt));
    const std::weak_ptr<Run> weak = run;
    connect(run->stream.get(), &ResponseStream::chunkReceived, this, [this, weak](const QString& chunk) {
        const std::shared_ptr<Run> answering = weak.lock();
        if (!answering || !isLive(answering)) {
            return;
        }
        answering->buffer.append(chunk);
        if (isCurrent(answering)) {
            setState(ChatStateStreaming{answering->buffer});
        }
    });
    connect(run->stream.get(), &ResponseStream::finished, this, [this, weak] {
        if (const std::shared_ptr<Run> answering = weak.lock(); answering && isLive(answering)) {
            onAnswerEnded(answering);
        }
    });
    connect(run->stream.get(), &ResponseStream::failed, this, [this, weak](const std::exception_ptr& error) {
        if (const std::shared_ptr<Run> answering = weak.lock(); answering && isLive(answering)) {
            onAnswerFailed(answering, error);
        }
    });
    run->stream->listen();
}

void ChatSendPipeline::onAnswerEnded(const std::shared_ptr<Run>& run) {
    const bool shown = release(run);
    if (run->buffer.isEmpty()) {
        if (shown) {
            setState(ChatStateIdle{});
        }
        return;
    }
    // Labelled with the model that wrote it, also when the selection has
    // changed while it streamed.
    const Message answer = assistantMessage(answerText(run->buffer.toString(), run->stream->answerEnd()),
                                            run->conversationId, run->client->config().model());
    if (shown) {
        setState(ChatStateIdle{});
    }
    showInConversation(run->conversationId, answer);
    storeAnswer(run->client, run->conversationId, answer, run->content, run->history.size());
}

// Runs after the chat is idle again: the answer into the store, then the title.
QCoro::Task<> ChatSendPipeline::storeAnswer(std::shared_ptr<ModelProvider> client, QString conversationId,
                                            Message answer, QString content, qsizetype historySize) {
    QPointer<ChatSendPipeline> self(this);
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    bool stored = false;
    try {
        stored = co_await storeInConversation(conversations, conversationId, answer);
    } catch (...) {
        const QString error = errorText(std::current_exception());
        qWarning().noquote() << "⚠️ Could not save the answer: " + error;
        // Without the stored answer no title is asked for.
        if (self) {
            self->reportUnsavedAnswer(conversationId, error);
        }
        co_return;
    }
    if (stored) {
        co_await autoRenameConversationIfNeeded(conversations, std::move(client), conversationId, content,
                                                historySize);
    }
}

// The answer stays shown in its conversation (with Copy under it) but is
// gone after a restart: the chat says so as it does for a question that could
// not be stored, unless a send begun meanwhile owns the chat state. The chat
// goes on.
void ChatSendPipeline::reportUnsavedAnswer(const QString& conversationId, const QString& error) {
    if (run_) {
        return;
    }
    session_.setStreamConversation(conversationId);
    setState(ChatStateError{QStringLiteral("Could not save the answer: %1. It stays on screen until another "
                                           "conversation is opened: copy it to keep it.")
                                .arg(error)});
}

QCoro::Task<> ChatSendPipeline::onAnswerFailed(std::shared_ptr<Run> run, std::exception_ptr error) {
    qWarning().noquote() << "❌ Stream Error: " + errorText(error);
    if (const std::optional<QString> details = providerDetails(error)) {
        co_await storeFailureMessage(run, *details);
        co_return;
    }
    if (run_ == run) {
        release(run);
        setState(ChatStateError{errorText(error)});
        co_return;
    }
    // In the background the chat state belongs to the send shown now: its
    // conversation keeps the error instead, as it keeps a service's.
    co_await storeFailureMessage(run, errorText(error));
}

QCoro::Task<> ChatSendPipeline::storeFailureMessage(std::shared_ptr<Run> run, QString details) {
    QPointer<ChatSendPipeline> self(this);
    try {
        // Stored in the conversation the question was sent in; one is made
        // only when the send failed before it had one.
        co_await ensureConversation(run);
        const Message message =
            assistantMessage(QStringLiteral("❌ **Error**: ") + details, run->conversationId, std::nullopt);
        if (!self || !self->isLive(run)) {
            co_return;
        }
        showInConversation(run->conversationId, message);
        co_await storeInConversation(conversations_, run->conversationId, message);
    } catch (...) {
        qWarning().noquote() << "⚠️ Could not save error message: " + errorText(std::current_exception());
    }
    if (self && self->isLive(run) && self->release(run)) {
        self->setState(ChatStateIdle{});
    }
}

void ChatSendPipeline::cancelStreaming() {
    qInfo().noquote() << "⏹️ Cancelling stream...";
    // Detached first: whatever the client reports while it aborts belongs to
    // no send any more.
    const std::shared_ptr<Run> run = std::exchange(run_, nullptr);
    // Only this send's own request: the client may be writing summaries or
    // the builder's turn at the same time.
    try {
        if (run && run->stream) {
            run->client->cancelGeneration(*run->stream);
        }
    } catch (...) {
        qWarning().noquote() << "⚠️ Error cancelling provider: " + errorText(std::current_exception());
    }
    if (run && run->stream && !run->buffer.isEmpty()) {
        qInfo().noquote() << QStringLiteral("💾 Saving partial message: %1 characters").arg(run->buffer.size());
        showInConversation(run->conversationId,
                           assistantMessage(run->buffer.toString(), std::nullopt, run->client->config().model()));
    }
    if (run) {
        run->stream.reset();
    }
    setState(ChatStateIdle{});
}
