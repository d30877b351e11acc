#pragma once
// The chat's send pipeline: for one question taken at the key press, brings
// the native router up to date when the question carries context, makes its
// conversation when it has none, stores the question, asks the native
// core for the weights the context panel shows and for the budgeted context
// block, streams the selected model's answer, stores it and names a new
// conversation. Each send tells its owner how it goes through one report:
// the conversation made for it, each message it produced (in its own
// conversation) and each state it enters, the last of them idle or error.

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <variant>

#include "bridge/context_assembler.hpp"
#include "bridge/records.hpp"
#include "features/chat/domain/chat_context.hpp"
#include "features/chat/domain/chat_state.hpp"
#include "features/chat/domain/conversation.hpp"
#include "features/chat/domain/conversation_repository.hpp"
#include "features/chat/domain/recent_context.hpp"
#include "features/models/data/model_provider.hpp"

class ContextRouterSync;
class ModelSelection;

// A question as it was when the user sent it.
struct ChatSendRequest {
    QString question;  // trimmed, not blank
    // The conversation's messages before the question, oldest first.
    QList<Message> history;
    // None: a "New Conversation" is made for it.
    QString conversationId;
    // The context mode was not anonymous.
    bool usesContext = false;
    // The router is brought up to date first (and waited for).
    bool resyncFirst = false;
};

// What a send reports: the conversation made for it, a message produced in
// its conversation, or the state it entered.
using ChatSendEvent = std::variant<Conversation, Message, ChatState>;

class ChatSendPipeline : public QObject {
public:
    // The short waits that let the screens update between steps.
    using Pause = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
    static QCoro::Task<> timerPause(std::chrono::milliseconds duration);

    // The client that answers the next send.
    using CurrentClient = std::function<std::shared_ptr<ModelProvider>()>;

    // What a send uses. A change of modelSelection (a new service or model)
    // clears the errors shown.
    struct Services {
        std::shared_ptr<ConversationRepository> conversations;
        std::shared_ptr<RecentContext> recentContext;
        std::shared_ptr<ChatContext> context;
        std::shared_ptr<ContextAssembler> assembler;
        std::shared_ptr<ContextRouterSync> routerSync;
        CurrentClient currentClient;
        std::shared_ptr<const ModelSelection> modelSelection;
        Pause pause = timerPause;
    };

    using Report = std::function<void(const ChatSendEvent&)>;
    // One send under way; its owner keeps it while it runs.
    struct Send;

    explicit ChatSendPipeline(Services services);
    ~ChatSendPipeline() override;

    // A send of the request, which reports through report once run.
    static std::shared_ptr<Send> makeSend(ChatSendRequest request, Report report);
    // Runs the send until its answer is under way (or it has failed); the
    // answer then goes on by itself. Not awaited: the reports tell how it goes.
    QCoro::Task<> run(std::shared_ptr<Send> send);

    // Stops the send: no model is asked any more and its answer is not
    // stored. Its question is still stored when it had not been yet, unless
    // dropped (its conversation is gone). Gives the answer so far, if any,
    // as a message of no conversation.
    enum class Question { keep, drop };
    std::optional<Message> stop(const std::shared_ptr<Send>& send, Question question = Question::keep);

    // Keeps a failure that the screen did not show as the answer, in the
    // send's conversation; then reports idle.
    QCoro::Task<> keepFailure(std::shared_ptr<Send> send, QString details);

private:
    QCoro::Task<> ensureConversation(std::shared_ptr<Send> send);
    static std::optional<Message> partialAnswer(const Send& send);
    QList<SourceLock> buildSourceLocks() const;
    QCoro::Task<> weightsPass(QString content);
    QCoro::Task<QString> assemblyPass(QString content, std::optional<int> budget, bool usesContext);
    void startAnswer(const std::shared_ptr<Send>& send, const QString& prompt);
    QCoro::Task<> onAnswerEnded(std::shared_ptr<Send> send);
    QCoro::Task<> onAnswerFailed(std::shared_ptr<Send> send, std::exception_ptr error);
    // "❌ **Error**: " and the details, shown and stored as the answer.
    QCoro::Task<> storeFailureMessage(std::shared_ptr<Send> send, QString details);

    std::shared_ptr<ConversationRepository> conversations_;
    std::shared_ptr<RecentContext> recentContext_;
    std::shared_ptr<ChatContext> context_;
    std::shared_ptr<ContextAssembler> assembler_;
    std::shared_ptr<ContextRouterSync> routerSync_;
    CurrentClient currentClient_;
    Pause pause_;
};
