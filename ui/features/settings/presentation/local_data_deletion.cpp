#include "features/settings/presentation/local_data_deletion.hpp"

#include <QPointer>

#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "features/chat/presentation/providers/chat_providers.hpp"

QCoro::Task<> deleteAllLocalData(ProviderContainer& container) {
    co_await container.read(localStoreProvider)->clear();
    // An answer still on its way would store itself into the deleted
    // conversation: stop it before the conversation is let go.
    container.read(chatStateNotifierProvider)->cancelStreaming();
    container.read(currentConversationProvider)->set(std::nullopt);
    container.read(conversationMessagesProvider)->clear();
    container.invalidate(allConversationsProvider);
    co_await container.read(contextSourcesProvider)->loadSources();
    co_await container.read(contextRouterRegistryProvider)->clearContext();
}

void LocalData::deleteAllData() { runTask(deleteAndTell()); }

QCoro::Task<> LocalData::deleteAndTell() {
    QPointer<LocalData> self(this);
    co_await deleteAllLocalData(ProviderContainer::root());
    if (self) {
        emit self->allDataDeleted();
    }
}
