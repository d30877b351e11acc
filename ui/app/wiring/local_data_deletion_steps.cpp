#include "app/wiring/app_objects.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/context_panel/data/context_source_documents.hpp"

QCoro::Task<> AppObjects::clearStore() {
    const std::shared_ptr<LocalStore> local = store();
    const QStringList userText{chat_documents::projects, chat_documents::conversations, chat_documents::messages,
                               context_source_documents::collection};
    co_await local->clear(userText);
}

QCoro::Task<> AppObjects::clearRouter() {
    const std::shared_ptr<ContextRouterRegistry> router = routerRegistry();
    co_await router->clearContext();
}

QCoro::Task<> AppObjects::forgetLoadedData() {
    // An answer still on its way would store itself into the deleted
    // conversation: stop it before the conversation is let go.
    chatSession()->stopAndClose();
    const std::shared_ptr<ContextSession> context = contextSession();
    co_await context->sourceList()->loadSources();
}
