/*
 * Wires the chat to the rest of the application: the open session, the list of conversations, and
 * an adapter between the context panel and the send pipeline. The pipeline reads the mode, sources
 * and mix through that adapter, and hands weights and overflowed sources back through it to the
 * same context session. A deleted conversation is announced by a signal from the list, which is
 * passed on to the open session.
 */
#include "app/providers/chat_holders.hpp"

#include "app/providers/app_providers.hpp"
#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "app/providers/model_holders.hpp"

// The hooks keep a reference to the container, not to ref, so the container must outlive the
// session made here.
std::shared_ptr<ChatSession> makeChatSession(Ref& ref, ChatSendPipeline::Pause pause) {
    ProviderContainer& container = ref.container();
    std::shared_ptr<ModelSelection> selection = ref.watch(modelSelectionHolder);
    ChatSendPipeline::Services services{
        ref.watch(conversationRepositoryProvider),
        std::make_shared<GetRecentContextUseCase>(ref.watch(messageRepositoryProvider)), ref.watch(chatContextProvider),
        ref.watch(contextAssemblerProvider),
        // Asked at each send: a new selection makes a new client.
        [selection] { return selection->client(); }, selection, std::move(pause)};
    // Each hook looks its holder up when it runs, so building a session does not itself ask for
    // the router synchronisation or the analytics service. The hooks are matched by position and
    // must stay in the order ChatSessionHooks expects.
    ChatSessionHooks hooks{[&container] { return container.read(contextRouterSyncProvider)->forceResync(); },
                           [&container] { return container.read(contextSessionHolder)->sourceList()->loadSources(); },
                           [&container] {
                               container.read(contextSessionHolder)->contextMode()->setMode(ContextMode::anonymous);
                           },
                           [&container] { container.read(analyticsServiceHolder)->logNewChat(); }};
    return std::make_shared<ChatSession>(std::move(services), std::move(hooks));
}

// The lambda is needed for the default pause, timerPause, to apply; a bare pointer to
// makeChatSession would not carry it.
const Provider<ChatSession> chatSessionHolder{"chatSessionHolder", ProviderLifetime::kept,
                                              [](Ref& ref) { return makeChatSession(ref); }};

const Provider<Conversations> conversationsHolder{
    "conversationsHolder", ProviderLifetime::kept, [](Ref& ref) {
        auto conversations = std::make_shared<Conversations>(ref.watch(conversationRepositoryProvider),
                                                             ref.watch(messageRepositoryProvider),
                                                             ref.watch(localStoreProvider)->store());
        // The list is both sender and context, so the connection ends with it. The session is
        // looked up at the deletion, which keeps the list from needing a session while it is being
        // built.
        QObject::connect(conversations.get(), &Conversations::conversationDeleted, conversations.get(),
                         [&container = ref.container()](const QString& conversationId) {
                             container.read(chatSessionHolder)->letGoOf(conversationId);
                         });
        return conversations;
    }};

const Provider<ContextAssembler> contextAssemblerProvider{
    "contextAssemblerProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<NativeContextAssembler>(); }};

namespace {

// The context session as the send pipeline sees it.
class SessionChatContext : public ChatContext {
public:
    explicit SessionChatContext(std::shared_ptr<ContextSession> session) : session_(std::move(session)) {}

    QString modeText() const override { return toString(mode()); }
    bool isAnonymous() const override { return mode() == ContextMode::anonymous; }
    QList<ContextSource> sources() const override { return session_->sourceList()->sources(); }

    SourceMix mixOf(const QString& sourceId) const override {
        const MixerSettings& mixer = session_->mixer()->settings();
        // A source without a lock gives a null pointer. Testing the pointer and not the value
        // keeps a relevance locked at 0.0 distinct from no lock at all.
        const double* locked = mixer.lockedRelevance.find(sourceId);
        return SourceMix{mixer.isIncluded(sourceId), locked ? std::optional<double>(*locked) : std::nullopt,
                         mixer.isMuted(sourceId), mixer.isSoloed(sourceId)};
    }

    void updateWeights(const QList<QPair<QString, double>>& weights) override {
        // Starts empty on each call, so a source left out of the list has no entry in the map the
        // session is shown, and an empty list passes on an empty map.
        ContextWeights map;
        for (const auto& [id, weight] : weights) {
            map.set(id, weight);
        }
        session_->showWeights(std::move(map));
    }

    void updateOverflowed(const QStringList& sourceIds) override { session_->showOverflowed(sourceIds); }

private:
    // Asked of the session each time and not stored, so a mode changed between two calls shows at
    // the second.
    ContextMode mode() const { return session_->contextMode()->mode(); }

    std::shared_ptr<ContextSession> session_;
};

}  // namespace

const Provider<ChatContext> chatContextProvider{
    "chatContextProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<SessionChatContext>(ref.watch(contextSessionHolder)); }};
