#pragma once
// The chat's state holders that the screens watch.

#include <QList>
#include <optional>

#include "bridge/context_assembler.hpp"
#include "core/state/async_value_notifier.hpp"
#include "core/state/provider_container.hpp"
#include "features/chat/domain/chat_context.hpp"
#include "features/chat/domain/conversation.hpp"
#include "features/chat/domain/get_recent_context_use_case.hpp"
#include "features/chat/domain/message.hpp"
#include "features/chat/presentation/providers/chat_state_notifier.hpp"
#include "features/chat/presentation/providers/open_conversation_notifiers.hpp"

using DisableContextConcatenationNotifier = SettableNotifier<bool>;

struct MCPStatus {
    bool isConnected = false;
    bool isEnabled = false;
};

struct TokenMetrics {
    int inputTokens = 0;
    int outputTokens = 0;
    int contextTokens = 0;
    int totalTokens = 0;
};

using TokenMetricsNotifier = StateNotifier<TokenMetrics>;

extern const Provider<GetRecentContextUseCase> getRecentContextUseCaseProvider;
extern const Provider<ChatStateNotifier> chatStateNotifierProvider;
// The send pipeline over this container's holders, with its own pauses.
std::shared_ptr<ChatStateNotifier> makeChatState(Ref& ref, ChatStateNotifier::Pause pause = ChatStateNotifier::timerPause);
// Whether an answer is being prepared or streamed.
extern const Provider<StateNotifier<bool>> isStreamingProvider;
extern const Provider<CurrentConversationNotifier> currentConversationProvider;
extern const Provider<ConversationMessagesNotifier> conversationMessagesProvider;
extern const Provider<ContextBuilderMessagesNotifier> contextBuilderMessagesProvider;
// The settings page's MCP-only switch; on by default, as the page shows it.
extern const Provider<DisableContextConcatenationNotifier> disableContextConcatenationProvider;
extern const Provider<StateNotifier<MCPStatus>> mcpStatusProvider;
extern const Provider<TokenMetricsNotifier> conversationTokenMetricsProvider;

// The native core's assembly, and the context panel's state as the send
// pipeline sees it.
extern const Provider<ContextAssembler> contextAssemblerProvider;
extern const Provider<ChatContext> chatContextProvider;
