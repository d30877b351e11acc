#pragma once
// The application's chat objects, one each, built over the store's
// repositories, the context panel's holders and the selected model's client;
// and the chat's remaining state holders that other screens watch.

#include <QList>

#include "bridge/context_assembler.hpp"
#include "core/errors/failure_text.hpp"
#include "core/state/provider_container.hpp"
#include "features/chat/chat_session.hpp"
#include "features/chat/conversations.hpp"
#include "features/chat/domain/chat_context.hpp"
#include "features/chat/domain/get_recent_context_use_case.hpp"

extern const Provider<Conversations> conversationsHolder;

extern const Provider<GetRecentContextUseCase> getRecentContextUseCaseProvider;
// The open conversation and its send pipeline over this container's
// holders, with the pipeline's own pauses.
extern const Provider<ChatSession> chatSessionHolder;
std::shared_ptr<ChatSession> makeChatSession(Ref& ref, ChatSendPipeline::Pause pause = ChatSendPipeline::timerPause);

// The native core's assembly, and the context panel's state as the send
// pipeline sees it.
extern const Provider<ContextAssembler> contextAssemblerProvider;
extern const Provider<ChatContext> chatContextProvider;
