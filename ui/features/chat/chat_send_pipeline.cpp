#include "features/chat/chat_send_pipeline.hpp"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <QUuid>
#include <algorithm>

#include "core/errors/provider_exception.hpp"
#include "core/logging/user_text_log.hpp"
#include "core/errors/failure_text.hpp"
#include "core/store/store_error.hpp"
#include "core/utils/real_text.hpp"
#include "features/chat/domain/chat_prompts.hpp"
#include "features/context_panel/context_router_sync.hpp"
#include "features/models/data/collect_response.hpp"
#include "features/models/data/stream_handle.hpp"
#include "features/models/domain/answer_notes.hpp"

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
                                             std::shared_ptr<ModelProvider> client, QString conversationId,
                                             QString content, qsizetype historySize, DeletionMark since) {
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
        const Conversation titled = conversation->copyWith(QDateTime::currentDateTime(), title);
        co_await conversations->updateConversation(titled, since);
        qInfo().noquote() << QStringLiteral(
                                 "✅ Conversation renamed to: \"%1\" (saved to DB, UI will refresh on next sidebar interaction)")
                                 .arg(*title);
    } catch (const DocumentDeletedMeanwhile&) {
        qInfo().noquote() << "⚠️ Not renaming the conversation deleted meanwhile " + conversationId;
    } catch (...) {
        qWarning().noquote() << "⚠️ Failed to auto-rename conversation: " + errorText(std::current_exception());
    }
}

// Stores what a send produced with its conversation, unless the conversation
// was deleted meanwhile (it or all data), so that nothing of it comes back;
// whether it was stored.
QCoro::Task<bool> storeInConversation(std::shared_ptr<ConversationRepository> conversations, QString conversationId,
                                      Message message, DeletionMark since) {
    try {
        co_await conversations->addMessage(conversationId, message, since);
    } catch (const DocumentDeletedMeanwhile&) {
        qWarning().noquote() << "⚠️ Not storing a message of the deleted conversation " + conversationId;
        co_return false;
    }
    co_return true;
}

}  // namespace

// One send: its request, how it reports, and once the answer is under way
// the client that answers and its stream.
struct ChatSendPipeline::Send {
    ChatSendRequest request;
    Report report;
    // When the send began: nothing is stored for it once its conversation
    // (or all data) was deleted after.
    DeletionMark since;
    // Stopped by its owner: it reports no state any more.
    bool stopped = false;
    // Its conversation is gone: nothing more is stored.
    bool dropped = false;
    std::shared_ptr<ModelProvider> client;
    StreamHandle stream;
    // Shared with the streaming states: a chunk adds itself, not a copy of
    // the whole answer.
    GrowingText buffer;
};

QCoro::Task<> ChatSendPipeline::timerPause(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }

ChatSendPipeline::ChatSendPipeline(Services services)
    : conversations_(std::move(services.conversations)),
      recentContext_(std::move(services.recentContext)),
      context_(std::move(services.context)),
      assembler_(std::move(services.assembler)),
      routerSync_(std::move(services.routerSync)),
      currentClient_(std::move(services.currentClient)),
      pause_(std::move(services.pause)) {}

ChatSendPipeline::~ChatSendPipeline() = default;

std::shared_ptr<ChatSendPipeline::Send> ChatSendPipeline::makeSend(ChatSendRequest request, Report report) {
    auto send = std::make_shared<Send>();
    send->request = std::move(request);
    send->report = std::move(report);
    return send;
}

QCoro::Task<> ChatSendPipeline::run(std::shared_ptr<Send> send) {
    QPointer<ChatSendPipeline> self(this);
    const auto going = [&] { return self && !send->stopped; };
    const ChatSendRequest& request = send->request;
    const auto kept = [&] { return self && !send->dropped; };
    send->since = conversations_->deletionMark();
    send->report(ChatStateSending{});
    std::exception_ptr failure;
    try {
        // The question is kept even when the send was stopped meanwhile:
        // nothing the user typed is lost.
        if (request.resyncFirst) {
            co_await routerSync_->forceResync();
            if (!kept()) {
                co_return;
            }
        }
        co_await ensureConversation(send);
        if (!kept()) {
            co_return;
        }
        const ChatContext& context = *context_;
        std::optional<QString> recent;
        if (request.usesContext && request.history.size() < 4 && going()) {
            recent = co_await recentContext_->execute();
            if (!kept()) {
                co_return;
            }
            if (recent) {
                qInfo().noquote() << QStringLiteral("💡 Recent context available: %1 chars").arg(recent->size());
            }
        }
        QStringList includedNames;
        if (request.usesContext) {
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

        const Message userMessage{newId(), request.question, MessageRole::user, QDateTime::currentDateTime(),
                                  request.conversationId, std::nullopt, std::nullopt, std::nullopt};
        send->report(userMessage);
        co_await storeInConversation(conversations_, request.conversationId, userMessage, send->since);
        if (!going()) {
            co_return;
        }
        send->report(ChatStateSending{});
        co_await pause_(std::chrono::milliseconds(50));
        if (!going()) {
            co_return;
        }
        send->report(ChatStateSending{});

        qInfo().noquote() << "🔍 Retrieving context assembly for weights (provider: " + QLatin1String(client->className()) + ")";
        co_await weightsPass(request.question);
        if (!going()) {
            co_return;
        }
        const std::optional<int> budget = client->calculateContextBudget(request.history);
        qInfo().noquote() << "💰 Context budget: " + (budget ? QString::number(*budget) : QStringLiteral("unlimited")) + " tokens";
        const QString prompt = co_await assemblyPass(request.question, budget, request.usesContext);
        if (!going()) {
            co_return;
        }
        send->report(ChatStateSending{});
        co_await pause_(std::chrono::milliseconds(100));
        if (!going()) {
            co_return;
        }
        send->client = client;
        startAnswer(send, prompt);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << "❌ Chat Error: " + errorText(failure);
    printStackTrace();
    if (!going()) {
        co_return;
    }
    if (const std::optional<QString> details = providerDetails(failure)) {
        co_await storeFailureMessage(send, *details);
    } else {
        send->report(ChatStateError{errorText(failure)});
    }
}

// A send without a conversation makes one; its owner decides whether it opens.
// The conversation list follows the store and shows it by itself.
QCoro::Task<> ChatSendPipeline::ensureConversation(std::shared_ptr<Send> send) {
    if (!send->request.conversationId.isEmpty()) {
        co_return;
    }
    QPointer<ChatSendPipeline> self(this);
    const Conversation created = co_await conversations_->createConversation(QStringLiteral("New Conversation"), send->since);
    send->request.conversationId = created.id;
    if (self) {
        send->report(created);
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

void ChatSendPipeline::startAnswer(const std::shared_ptr<Send>& send, const QString& prompt) {
    send->stream = takeStream(send->client->generateResponse(send->request.history, prompt));
    const std::weak_ptr<Send> weak = send;
    const auto going = [weak]() -> std::shared_ptr<Send> {
        std::shared_ptr<Send> answering = weak.lock();
        return answering && !answering->stopped ? answering : nullptr;
    };
    connect(send->stream.get(), &ResponseStream::chunkReceived, this, [going](const QString& chunk) {
        if (const std::shared_ptr<Send> answering = going()) {
            answering->buffer.append(chunk);
            answering->report(ChatStateStreaming{answering->buffer});
        }
    });
    connect(send->stream.get(), &ResponseStream::finished, this, [this, going] {
        if (const std::shared_ptr<Send> answering = going()) {
            onAnswerEnded(answering);
        }
    });
    connect(send->stream.get(), &ResponseStream::failed, this, [this, going](const std::exception_ptr& error) {
        if (const std::shared_ptr<Send> answering = going()) {
            onAnswerFailed(answering, error);
        }
    });
    send->stream->listen();
}

QCoro::Task<> ChatSendPipeline::onAnswerEnded(std::shared_ptr<Send> send) {
    // A cut answer without text (the whole budget spent before writing)
    // still says what happened.
    if (send->buffer.isEmpty() && send->stream->answerEnd() != AnswerEnd::cutAtLimit) {
        send->report(ChatStateIdle{});
        co_return;
    }
    const QString conversationId = send->request.conversationId;
    // Labelled with the model that wrote it, also when the selection has
    // changed while it streamed.
    const Message answer = assistantMessage(answerText(send->buffer.toString(), send->stream->answerEnd()),
                                            conversationId, send->client->config().model());
    // Stored before the send ends, so that a question waiting for this answer
    // is stored after it; the streaming bubble shows the same text meanwhile.
    QPointer<ChatSendPipeline> self(this);
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    std::optional<QString> unsaved;
    bool stored = false;
    try {
        stored = co_await storeInConversation(conversations, conversationId, answer, send->since);
    } catch (...) {
        unsaved = errorText(std::current_exception());
        qWarning().noquote() << "⚠️ Could not save the answer: " + *unsaved;
    }
    if (!self || send->stopped) {
        co_return;
    }
    send->report(answer);
    if (unsaved) {
        // The answer stays shown (with Copy under it) but is gone after a
        // restart: the chat says so as it does for a question that could not
        // be stored, and goes on. Without the stored answer no title is asked for.
        send->report(ChatStateError{QStringLiteral("Could not save the answer: %1. It stays on screen until another "
                                                   "conversation is opened: copy it to keep it.")
                                        .arg(*unsaved)});
        co_return;
    }
    send->report(ChatStateIdle{});
    if (stored) {
        co_await autoRenameConversationIfNeeded(conversations, send->client, conversationId, send->request.question,
                                                send->request.history.size(), send->since);
    }
}

QCoro::Task<> ChatSendPipeline::onAnswerFailed(std::shared_ptr<Send> send, std::exception_ptr error) {
    qWarning().noquote() << "❌ Stream Error: " + errorText(error);
    // What arrived of an answer that did not end whole stays in view, unstored.
    if (std::optional<Message> partial = partialAnswer(*send)) {
        send->report(*partial);
    }
    if (const std::optional<QString> details = providerDetails(error)) {
        co_await storeFailureMessage(send, *details);
        co_return;
    }
    send->report(ChatStateError{errorText(error)});
}

QCoro::Task<> ChatSendPipeline::keepFailure(std::shared_ptr<Send> send, QString details) {
    co_await storeFailureMessage(std::move(send), std::move(details));
}

QCoro::Task<> ChatSendPipeline::storeFailureMessage(std::shared_ptr<Send> send, QString details) {
    QPointer<ChatSendPipeline> self(this);
    try {
        // Stored in the conversation the question was sent in; one is made
        // only when the send failed before it had one.
        co_await ensureConversation(send);
        const Message message =
            assistantMessage(QStringLiteral("❌ **Error**: ") + details, send->request.conversationId, std::nullopt);
        if (!self || send->stopped) {
            co_return;
        }
        send->report(message);
        co_await storeInConversation(conversations_, send->request.conversationId, message, send->since);
    } catch (...) {
        qWarning().noquote() << "⚠️ Could not save error message: " + errorText(std::current_exception());
    }
    if (self && !send->stopped) {
        send->report(ChatStateIdle{});
    }
}

// The answer so far, as it came, as a message of no conversation: shown, not stored.
std::optional<Message> ChatSendPipeline::partialAnswer(const Send& send) {
    if (send.buffer.isEmpty()) {
        return std::nullopt;
    }
    qInfo().noquote() << QStringLiteral("💾 Saving partial message: %1 characters").arg(send.buffer.size());
    return assistantMessage(send.buffer.toString(), std::nullopt, send.client->config().model());
}

std::optional<Message> ChatSendPipeline::stop(const std::shared_ptr<Send>& send, Question question) {
    qInfo().noquote() << "⏹️ Cancelling stream...";
    // Marked first: whatever the client reports while it aborts belongs to
    // no send any more.
    send->stopped = true;
    send->dropped = question == Question::drop;
    std::optional<Message> partial;
    if (!send->stream) {
        return partial;
    }
    // Only this send's own request: the client may be writing summaries or
    // the builder's turn at the same time.
    try {
        send->client->cancelGeneration(*send->stream);
    } catch (...) {
        qWarning().noquote() << "⚠️ Error cancelling provider: " + errorText(std::current_exception());
    }
    partial = partialAnswer(*send);
    send->stream.reset();
    return partial;
}
