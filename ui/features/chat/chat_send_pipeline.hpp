#pragma once
// The chat's send pipeline: stores the user's message, asks the native core
// for the weights the context panel shows and for the budgeted context
// block, streams the selected model's answer into the chat session's stream
// state, stores it and names a new conversation.

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bridge/context_assembler.hpp"
#include "bridge/records.hpp"
#include "features/chat/domain/chat_context.hpp"
#include "features/chat/domain/chat_state.hpp"
#include "features/chat/domain/conversation_repository.hpp"
#include "features/chat/domain/recent_context.hpp"
#include "features/models/domain/model_provider.hpp"

class ChatSession;
class ModelSelection;

class ChatSendPipeline : public QObject {
public:
    // The short waits that let the screens update between steps.
    using Pause = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
    static QCoro::Task<> timerPause(std::chrono::milliseconds duration);

    // The client that answers the next send.
    using CurrentClient = std::function<std::shared_ptr<ModelProvider>()>;

    // What a send uses. A change of modelSelection (a new service or model)
    // puts the chat back to idle.
    struct Services {
        std::shared_ptr<ConversationRepository> conversations;
        std::shared_ptr<RecentContext> recentContext;
        std::shared_ptr<ChatContext> context;
        std::shared_ptr<ContextAssembler> assembler;
        CurrentClient currentClient;
        std::shared_ptr<const ModelSelection> modelSelection;
        Pause pause = timerPause;
    };

    // Sends in the session's open conversation and shows what the send
    // produces there, and how it goes in the session's stream state.
    ChatSendPipeline(ChatSession& session, Services services);
    ~ChatSendPipeline() override;

    // Completes once the answer is under way (or the send has failed). An
    // earlier answer still preparing, or streaming into the same
    // conversation, is stopped first, as by cancelStreaming; one streaming
    // into another conversation goes on there in the background, without
    // the stream state, which only one answer writes.
    QCoro::Task<> sendMessage(QString content, QList<Message> history);

    // Stops the answer (or the send still preparing it); a partial answer is
    // shown in its own conversation, not stored.
    void cancelStreaming();

    // Stops the answer on its way into that conversation, whether the
    // stream state shows it or it runs in the background.
    void stopAnswerIn(const QString& conversationId);

private:
    struct Run;

    // Into the session's stream state.
    void setState(ChatState state);
    bool isCurrent(const std::shared_ptr<Run>& run) const { return run_ == run; }
    // Current or answering in the background.
    bool isLive(const std::shared_ptr<Run>& run) const;
    // Lets go of a run that has ended; whether it was the one the state shows.
    bool release(const std::shared_ptr<Run>& run);
    QCoro::Task<> prepare(std::shared_ptr<Run> run);
    QCoro::Task<> ensureConversation(std::shared_ptr<Run> run);
    void showInConversation(const QString& conversationId, const Message& message);
    QList<SourceLock> buildSourceLocks() const;
    QCoro::Task<> weightsPass(QString content);
    QCoro::Task<QString> assemblyPass(QString content, std::optional<int> budget, bool usesContext);
    void startAnswer(const std::shared_ptr<Run>& run, const QString& prompt);
    void onAnswerEnded(const std::shared_ptr<Run>& run);
    QCoro::Task<> storeAnswer(std::shared_ptr<ModelProvider> client, QString conversationId, Message answer,
                              QString content, qsizetype historySize);
    void reportUnsavedAnswer(const QString& conversationId, const QString& error);
    QCoro::Task<> onAnswerFailed(std::shared_ptr<Run> run, std::exception_ptr error);
    // "❌ **Error**: " and the details, shown and stored as the answer.
    QCoro::Task<> storeFailureMessage(std::shared_ptr<Run> run, QString details);
    void stopRun(const std::shared_ptr<Run>& run);

    std::shared_ptr<ConversationRepository> conversations_;
    std::shared_ptr<RecentContext> recentContext_;
    std::shared_ptr<ChatContext> context_;
    std::shared_ptr<ContextAssembler> assembler_;
    ChatSession& session_;
    std::shared_ptr<const ModelSelection> modelSelection_;
    CurrentClient currentClient_;
    Pause pause_;
    std::shared_ptr<Run> run_;
    std::vector<std::shared_ptr<Run>> background_;
};
