#include "app/providers/chat_holders.hpp"

#include "app/providers/store_providers.hpp"
#include "features/chat/presentation/home_conversation_actions.hpp"

const Provider<Conversations> conversationsHolder{
    "conversationsHolder", ProviderLifetime::kept, [](Ref& ref) {
        auto conversations = std::make_shared<Conversations>(ref.watch(conversationRepositoryProvider),
                                                             ref.watch(messageRepositoryProvider),
                                                             ref.watch(localStoreProvider)->store());
        QObject::connect(conversations.get(), &Conversations::conversationDeleted, conversations.get(),
                         [&container = ref.container()](const QString& conversationId) {
                             letGoOfDeletedConversation(container, conversationId);
                         });
        return conversations;
    }};
