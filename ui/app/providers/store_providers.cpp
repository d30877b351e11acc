/*
 * Makes the document store and builds the indexes and repositories on top of it. Each factory asks
 * for its parts through ref.watch, so reading a repository brings up the store and the indexes
 * below it.
 */
#include "app/providers/store_providers.hpp"

#include "features/chat/data/conversation_repository_impl.hpp"
#include "features/chat/data/message_repository_impl.hpp"

// The factories name other providers but use them only when run with a Ref, so the order of these
// definitions does not matter.
const Provider<LocalStore> localStoreProvider{"localStoreProvider", ProviderLifetime::kept,
                                              [](Ref&) { return std::make_shared<LocalStore>(); }};

const Provider<MessageIndex> messageIndexProvider{
    "messageIndexProvider", ProviderLifetime::kept,
    [](Ref& ref) { return MessageIndex::create(ref.watch(localStoreProvider)); }};

const Provider<ConversationIndex> conversationIndexProvider{
    "conversationIndexProvider", ProviderLifetime::kept,
    [](Ref& ref) { return makeConversationIndex(ref.watch(localStoreProvider)); }};

const Provider<ConversationRepository> conversationRepositoryProvider{
    "conversationRepositoryProvider", ProviderLifetime::kept, [](Ref& ref) {
        // Takes its message index from the same provider as the message repository below, so that
        // both work on one index instead of two that could drift apart.
        return std::make_shared<ConversationRepositoryImpl>(ref.watch(localStoreProvider),
                                                            ref.watch(messageIndexProvider),
                                                            ref.watch(conversationIndexProvider));
    }};

const Provider<MessageRepository> messageRepositoryProvider{
    "messageRepositoryProvider", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<MessageRepositoryImpl>(ref.watch(localStoreProvider), ref.watch(messageIndexProvider));
    }};

const Provider<ContextSourceRepository> contextSourceRepositoryProvider{
    "contextSourceRepositoryProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ContextSourceRepository>(ref.watch(localStoreProvider)); }};
