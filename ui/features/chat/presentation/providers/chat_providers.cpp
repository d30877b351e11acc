/*
 * Registers the chat's state holders with the provider container: each definition pairs a lifetime
 * with the function that builds the holder. makeChatState() is the centre. It gathers the
 * repositories, the context and the holders of the open conversation, and hands them to the send
 * pipeline, which thus shares those holders with whatever else reads them from the container. The
 * streaming flag is in turn derived from the pipeline's state.
 */
#include "features/chat/presentation/providers/chat_providers.hpp"

#include "app/providers/store_providers.hpp"
#include "app/providers/model_holders.hpp"

const Provider<GetRecentContextUseCase> getRecentContextUseCaseProvider{
    "getRecentContextUseCaseProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<GetRecentContextUseCase>(ref.watch(messageRepositoryProvider)); }};

std::shared_ptr<ChatStateNotifier> makeChatState(Ref& ref, ChatStateNotifier::Pause pause) {
    // The client getter below runs long after this function has returned, so it captures the
    // container rather than ref. The container must therefore outlive the notifier.
    ProviderContainer& container = ref.container();
    return std::make_shared<ChatStateNotifier>(
        ref.watch(conversationRepositoryProvider), ref.watch(getRecentContextUseCaseProvider), ref.watch(chatContextProvider),
        ref.watch(contextAssemblerProvider), ref.watch(currentConversationProvider), ref.watch(conversationMessagesProvider),
        // Read at each send: a new selection builds a new client.
        [&container] { return container.read(modelClientHolder); }, *ref.watch(modelSelectionHolder),
        std::move(pause));
}

const Provider<ChatStateNotifier> chatStateNotifierProvider{"chatStateNotifierProvider", ProviderLifetime::kept,
                                                            [](Ref& ref) { return makeChatState(ref); }};

const Provider<StateNotifier<bool>> isStreamingProvider{
    "isStreamingProvider", ProviderLifetime::kept, [](Ref& ref) {
        // Nothing here sets the flag afterwards. It is worked out as the holder is built, so it
        // follows the pipeline only through the dependency that watchState makes.
        return std::make_shared<StateNotifier<bool>>(isBusy(ref.watchState(chatStateNotifierProvider)->state()));
    }};

const Provider<CurrentConversationNotifier> currentConversationProvider{
    "currentConversationProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<CurrentConversationNotifier>(); }};

const Provider<ConversationMessagesNotifier> conversationMessagesProvider{
    "conversationMessagesProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<ConversationMessagesNotifier>(); }};

const Provider<ContextBuilderMessagesNotifier> contextBuilderMessagesProvider{
    "contextBuilderMessagesProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<ContextBuilderMessagesNotifier>(); }};

const Provider<DisableContextConcatenationNotifier> disableContextConcatenationProvider{
    "disableContextConcatenationProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<DisableContextConcatenationNotifier>(true); }};

const Provider<StateNotifier<MCPStatus>> mcpStatusProvider{
    "mcpStatusProvider", ProviderLifetime::disposedWhenUnwatched, [](Ref& ref) {
        // The client itself is not used. The watch only ties this status to it, so that a new
        // client starts again from not connected and not enabled.
        ref.watch(modelClientHolder);
        return std::make_shared<StateNotifier<MCPStatus>>(MCPStatus{});
    }};

const Provider<TokenMetricsNotifier> conversationTokenMetricsProvider{
    "conversationTokenMetricsProvider", ProviderLifetime::disposedWhenUnwatched,
    [](Ref&) { return std::make_shared<TokenMetricsNotifier>(TokenMetrics{}); }};

const Provider<ContextAssembler> contextAssemblerProvider{
    "contextAssemblerProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<NativeContextAssembler>(); }};
