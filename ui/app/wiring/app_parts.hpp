#pragma once
// What the application's objects are built over and tests replace: each part
// left empty is the application's own, made on its first use.
//   AppObjects objects{{.store = storeOn(root), .scheduler = clock}};

#include <memory>

#include "app/analytics/analytics_service.hpp"
#include "app/wiring/part.hpp"
#include "bridge/context_assembler.hpp"
#include "core/services/connectivity_probe.hpp"
#include "core/store/local_store.hpp"
#include "core/time/scheduler.hpp"
#include "features/chat/chat_send_pipeline.hpp"
#include "features/chat/domain/chat_context.hpp"
#include "features/chat/domain/conversation_repository.hpp"
#include "features/context_builder/context_builder.hpp"
#include "features/context_panel/context_router_registry.hpp"
#include "features/models/api_key_tester.hpp"
#include "features/models/domain/model_repository.hpp"
#include "features/models/model_selection.hpp"
#include "features/models/ollama_setup.hpp"
#include "features/models/data/secure_storage_service.hpp"

struct AppParts {
    // The document store (the user's application data directory).
    Part<std::shared_ptr<LocalStore>> store;
    // The stored conversations and their messages (over the store).
    Part<std::shared_ptr<ConversationRepository>> conversationRepository;
    // Timers of the context panel (an event-loop timer).
    Part<std::shared_ptr<Scheduler>> scheduler;
    // The native router as the router synchronisation reaches it.
    Part<std::shared_ptr<ContextRouterRegistry>> routerRegistry;
    // The API keys in the platform's keyring.
    Part<std::shared_ptr<SecureStorageService>> secureStorage;
    // The connection test of a typed key.
    Part<std::shared_ptr<ApiKeyTester>> keyTester;
    // The platform's event log.
    Part<std::shared_ptr<AnalyticsService>> analytics;
    // Lists the models installed on the local Ollama server.
    Part<std::shared_ptr<ModelRepository>> modelRepository;
    // The local Ollama server's status, for the wizard and for choosing the
    // server; checked anew at each call.
    Part<OllamaSetup::StatusCheck> ollamaStatus;
    // The native core's assembly of the context of a send.
    Part<std::shared_ptr<ContextAssembler>> contextAssembler;
    // Makes the model client of a selection (the registered service clients).
    Part<ModelSelection::MakeClient> makeClient;
    // Whether the computer reaches the network.
    Part<std::shared_ptr<ConnectivityProbe>> reachabilityProbe;
    // The chat pipeline's pauses (timers).
    Part<ChatSendPipeline::Pause> chatPause;
    // The context panel as the chat's send pipeline sees it (the context session).
    Part<std::shared_ptr<ChatContext>> chatContext;
    // The context builder page's object (over the chat's model client, the
    // stored sources and the context session).
    Part<std::shared_ptr<ContextBuilder>> contextBuilder;
};
