#pragma once
// Application-wide holders of the document store and the repositories over
// it. All are kept for the whole run.

#include "core/state/provider_container.hpp"
#include "core/store/local_store.hpp"
#include "features/chat/data/conversation_index.hpp"
#include "features/chat/data/message_index.hpp"
#include "features/chat/domain/conversation_repository.hpp"
#include "features/chat/domain/message_repository.hpp"
#include "features/context_building/data/context_source_repository.hpp"

extern const Provider<LocalStore> localStoreProvider;
// Both built off the UI thread as soon as they are created.
extern const Provider<MessageIndex> messageIndexProvider;
extern const Provider<ConversationIndex> conversationIndexProvider;
extern const Provider<ConversationRepository> conversationRepositoryProvider;
extern const Provider<MessageRepository> messageRepositoryProvider;
extern const Provider<ContextSourceRepository> contextSourceRepositoryProvider;
