#include "app/wiring/local_data_deletion_steps.hpp"

#include "app/wiring/app_objects.hpp"

namespace {

QCoro::Task<> clearStore(AppObjects& objects) {
    const std::shared_ptr<LocalStore> store = objects.store();
    co_await store->clear();
}

QCoro::Task<> clearRouter(AppObjects& objects) {
    const std::shared_ptr<ContextRouterRegistry> router = objects.routerRegistry();
    co_await router->clearContext();
}

QCoro::Task<> forgetLoadedData(AppObjects& objects) {
    // An answer still on its way would store itself into the deleted
    // conversation: stop it before the conversation is let go.
    objects.chatSession()->stopAndClose();
    const std::shared_ptr<ContextSession> context = objects.contextSession();
    co_await context->sourceList()->loadSources();
}

}  // namespace

std::shared_ptr<LocalDataDeletion> makeLocalDataDeletion(AppObjects& objects) {
    AppObjects* app = &objects;
    return std::make_shared<LocalDataDeletion>([app] { return clearStore(*app); },
                                               [app] { return forgetLoadedData(*app); },
                                               [app] { return clearRouter(*app); });
}
