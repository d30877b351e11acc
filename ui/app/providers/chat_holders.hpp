#pragma once
// The application's chat objects, one each, built over the store's
// repositories, the context panel's session and the model selection.

#include <QList>

#include "bridge/context_assembler.hpp"
#include "core/errors/failure_text.hpp"
#include "core/state/provider_container.hpp"
#include "features/chat/chat_session.hpp"
#include "features/chat/conversations.hpp"
#include "features/chat/domain/chat_context.hpp"

extern const Provider<Conversations> conversationsHolder;

// The open conversation and its send pipeline over this container's
// holders, with the pipeline's own pauses.
extern const Provider<ChatSession> chatSessionHolder;
std::shared_ptr<ChatSession> makeChatSession(Ref& ref, ChatSendPipeline::Pause pause = ChatSendPipeline::timerPause);

// The native core's assembly, and the context panel's state as the send
// pipeline sees it: holders of their own, which tests replace.
extern const Provider<ContextAssembler> contextAssemblerProvider;
extern const Provider<ChatContext> chatContextProvider;
