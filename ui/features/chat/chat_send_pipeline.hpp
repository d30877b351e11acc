#pragma once
// The chat's send pipeline: for one question taken at the key press, makes
// its conversation when it has none and stores the question first, so that
// whatever fails later fails on a question the user sees; then, with the
// native router holding the sources the question was asked with, asks the
// native core for the weights the context panel shows and for the budgeted
// context block, streams the answer of the service and model of the key
// press (with the key as stored when the request goes out), stores it and
// names a new conversation. Each send tells how it goes through its own
// signals (ChatSend).

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "bridge/context_assembler.hpp"
#include "bridge/records.hpp"
#include "features/chat/chat_send.hpp"
#include "features/chat/domain/chat_context.hpp"
#include "features/chat/domain/conversation_repository.hpp"
#include "features/chat/domain/recent_context.hpp"
#include "features/models/data/model_provider.hpp"

class ContextRouterSync;
class ModelSelection;

class ChatSendPipeline : public QObject {
public:
    // The short waits that let the screens update between steps.
    using Pause = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
    static QCoro::Task<> timerPause(std::chrono::milliseconds duration);

    // What a send uses: the panel it reports weights and overflow to, and
    // the selection that makes the client of a send's service.
    struct Services {
        std::shared_ptr<ConversationRepository> conversations;
        std::shared_ptr<RecentContext> recentContext;
        std::shared_ptr<ChatContext> context;
        std::shared_ptr<ContextAssembler> assembler;
        std::shared_ptr<ContextRouterSync> routerSync;
        std::shared_ptr<ModelSelection> modelSelection;
        Pause pause = timerPause;
    };

    explicit ChatSendPipeline(Services services);
    ~ChatSendPipeline() override;

    // Runs the send until its answer is under way (or it has failed); the
    // answer then goes on by itself. Not awaited: the send's signals tell how
    // it goes.
    QCoro::Task<> run(std::shared_ptr<ChatSend> send);

    // Stops the send: no model is asked any more and its answer is not
    // stored. Its question is still stored when it had not been yet, unless
    // dropped (its conversation is gone). Gives the answer so far, if any,
    // as a message of no conversation.
    enum class Question { keep, drop };
    std::optional<Message> stop(const std::shared_ptr<ChatSend>& send, Question question = Question::keep);

private:
    QCoro::Task<> ensureConversation(std::shared_ptr<ChatSend> send);
    static std::optional<Message> partialAnswer(const ChatSend& send);
    QCoro::Task<> weightsPass(ChatSendRequest request);
    QCoro::Task<QString> assemblyPass(ChatSendRequest request, std::optional<int> budget);
    void startAnswer(const std::shared_ptr<ChatSend>& send, const QString& prompt);
    QCoro::Task<> onAnswerEnded(std::shared_ptr<ChatSend> send);
    QCoro::Task<> onAnswerFailed(std::shared_ptr<ChatSend> send, std::exception_ptr error);
    QCoro::Task<> nameConversation(std::shared_ptr<ChatSend> send);
    // "❌ **Error**: " and the details, shown and stored as the answer.
    QCoro::Task<> storeFailureMessage(std::shared_ptr<ChatSend> send, QString details);

    std::shared_ptr<ConversationRepository> conversations_;
    std::shared_ptr<RecentContext> recentContext_;
    std::shared_ptr<ChatContext> context_;
    std::shared_ptr<ContextAssembler> assembler_;
    std::shared_ptr<ContextRouterSync> routerSync_;
    std::shared_ptr<ModelSelection> modelSelection_;
    Pause pause_;
};
