#include "features/settings/presentation/local_data_deletion.hpp"

#include <QDebug>
#include <QPointer>

#include "app/providers/context_providers.hpp"
#include "app/providers/store_providers.hpp"
#include "core/state/async_value_notifier.hpp"
#include "app/providers/chat_holders.hpp"

QCoro::Task<> deleteAllLocalData(ProviderContainer& container) {
    co_await container.read(localStoreProvider)->clear();
    // An answer still on its way would store itself into the deleted
    // conversation: stop it before the conversation is let go.
    container.read(chatSessionHolder)->stopAndClose();
    co_await container.read(contextSourcesProvider)->loadSources();
    // The data is gone by now, and so it is reported; a router that cannot
    // be cleared (one that never started holds nothing) is the console's.
    try {
        co_await container.read(contextRouterRegistryProvider)->clearContext();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("⚠️ Context router not cleared after deleting all data: ") +
                                    asyncErrorText(std::current_exception());
    }
}

void LocalData::deleteAllData() { runTask(deleteAndTell()); }

QCoro::Task<> LocalData::deleteAndTell() {
    QPointer<LocalData> self(this);
    co_await deleteAllLocalData(ProviderContainer::root());
    if (self) {
        emit self->allDataDeleted();
    }
}
