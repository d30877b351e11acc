#include "features/chat/presentation/providers/chat_providers.hpp"

#include "app/providers/store_providers.hpp"
#include "app/providers/model_holders.hpp"

void MessagesNotifier::addMessage(const Message& message) {
    QList<Message> next = state();
    next.append(message);
    set(std::move(next));
}

void ContextBuilderMessagesNotifier::updateMessage(const QString& id, const QString& content) {
    QList<Message> next = state();
    for (Message& message : next) {
        if (message.id == id) {
            message.content = content;
        }
    }
    set(std::move(next));
}

const Provider<GetRecentContextUseCase> getRecentContextUseCaseProvider{
    "getRecentContextUseCaseProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<GetRecentContextUseCase>(ref.watch(messageRepositoryProvider)); }};

const Provider<ChatStateNotifier> chatStateNotifierProvider{
    "chatStateNotifierProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ChatStateNotifier>(ref.container()); }};

const Provider<StateNotifier<bool>> isStreamingProvider{
    "isStreamingProvider", ProviderLifetime::kept, [](Ref& ref) {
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

const Provider<ConversationsNotifier> allConversationsProvider{
    "allConversationsProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<ConversationsNotifier>(ref.watch(conversationRepositoryProvider),
                                                       ref.watch(localStoreProvider)->store());
    }};

const Provider<DisableContextConcatenationNotifier> disableContextConcatenationProvider{
    "disableContextConcatenationProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<DisableContextConcatenationNotifier>(true); }};

const Provider<StateNotifier<MCPStatus>> mcpStatusProvider{
    "mcpStatusProvider", ProviderLifetime::disposedWhenUnwatched, [](Ref& ref) {
        ref.watch(modelClientHolder);
        return std::make_shared<StateNotifier<MCPStatus>>(MCPStatus{});
    }};

const Provider<TokenMetricsNotifier> conversationTokenMetricsProvider{
    "conversationTokenMetricsProvider", ProviderLifetime::disposedWhenUnwatched,
    [](Ref&) { return std::make_shared<TokenMetricsNotifier>(TokenMetrics{}); }};

const Provider<ContextAssembler> contextAssemblerProvider{
    "contextAssemblerProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<NativeContextAssembler>(); }};
