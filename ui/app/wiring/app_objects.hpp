#pragma once
// The application's objects, one each, and how they are made: each on its
// first use, from the parts (app_parts.hpp) and the other objects it is built
// over, and kept until the AppObjects goes, which lets go of them in the
// reverse order of their making. The hooks between features (a deleted
// conversation leaves the chat, a chosen model is logged...) are made here.

#include <functional>
#include <memory>
#include <vector>

#include "app/wiring/app_parts.hpp"
#include "features/chat/chat_session.hpp"
#include "features/chat/conversations.hpp"
#include "features/chat/data/conversation_index.hpp"
#include "features/chat/data/message_index.hpp"
#include "features/chat/domain/conversation_repository.hpp"
#include "features/chat/domain/message_repository.hpp"
#include "features/context_panel/context_router_sync.hpp"
#include "features/context_panel/context_session.hpp"
#include "features/context_panel/data/context_source_repository.hpp"
#include "features/context_panel/domain/context_preset_repository.hpp"
#include "features/models/api_keys.hpp"
#include "features/models/connectivity.hpp"
#include "features/settings/local_data_deletion.hpp"
#include "features/settings/settings.hpp"

class AppObjects {
public:
    explicit AppObjects(AppParts parts = {});
    AppObjects(const AppObjects&) = delete;
    AppObjects& operator=(const AppObjects&) = delete;
    ~AppObjects();

    // The parts, to replace before their first use.
    AppParts& parts() { return parts_; }

    std::shared_ptr<LocalStore> store();
    std::shared_ptr<Scheduler> scheduler();
    std::shared_ptr<ContextRouterRegistry> routerRegistry();
    std::shared_ptr<SecureStorageService> secureStorage();
    std::shared_ptr<AnalyticsService> analytics();
    std::shared_ptr<ContextAssembler> contextAssembler();
    std::shared_ptr<ChatContext> chatContext();

    // Both indexes are built off the UI thread from their making on.
    std::shared_ptr<MessageIndex> messageIndex();
    std::shared_ptr<ConversationIndex> conversationIndex();
    std::shared_ptr<ConversationRepository> conversationRepository();
    std::shared_ptr<MessageRepository> messageRepository();
    std::shared_ptr<ContextSourceRepository> contextSourceRepository();
    std::shared_ptr<ContextPresetRepository> contextPresetRepository();

    // The context panel's state: sources, mixer, mode, presets and the last
    // assembly's feedback; and the native router kept in step with it.
    std::shared_ptr<ContextSession> contextSession();
    std::shared_ptr<ContextRouterSync> contextRouterSync();
    // Kept for the whole run, so that the conversation and the document
    // survive leaving the page.
    std::shared_ptr<ContextBuilder> contextBuilder();

    std::shared_ptr<ApiKeys> apiKeys();
    // Tells analytics of every model chosen, and the wizard to check again
    // when the wizard is asked for.
    std::shared_ptr<ModelSelection> modelSelection();
    std::shared_ptr<OllamaSetup> ollamaSetup();
    // Probing the network from its making on.
    std::shared_ptr<Connectivity> connectivity();

    // The open conversation and its send pipeline.
    std::shared_ptr<ChatSession> chatSession();
    // A deleted conversation is let go of by the chat session.
    std::shared_ptr<Conversations> conversations();

    // Each step reaches the objects of the moment it runs.
    std::shared_ptr<LocalDataDeletion> localDataDeletion();
    // Its first step: the store loses the collections of the user's own
    // text (projects, conversations, messages and context sources); the
    // presets, the mixer's selections and the context mode stay.
    QCoro::Task<> clearStore();
    std::shared_ptr<Settings> settings();

private:
    // The object in slot, made by make when there is none yet.
    template <class T, class Make>
    std::shared_ptr<T> once(std::shared_ptr<T>& slot, Make make) {
        if (!slot) {
            slot = make();
            letGo_.push_back([&slot] { slot.reset(); });
        }
        return slot;
    }

    OllamaSetup::StatusCheck ollamaStatusCheck();

    // What the context builder is built over (context_builder_services.cpp):
    // turns through the chat's model client of the moment, saves with
    // summaries that client writes, the document panel's summaries with the
    // stored OpenAI key, and the stored sources. Each reaches the objects
    // when it runs.
    ContextBuilderServices contextBuilderServices();

    // The steps of deleting all local data after clearStore()
    // (local_data_deletion_steps.cpp): the features' loaded state let go of,
    // the native router emptied. Each reaches the objects of the moment it
    // runs.
    QCoro::Task<> forgetLoadedData();
    QCoro::Task<> clearRouter();

    AppParts parts_;
    // Lets go of each object, in the order of their making.
    std::vector<std::function<void()>> letGo_;

    std::shared_ptr<MessageIndex> messageIndex_;
    std::shared_ptr<ConversationIndex> conversationIndex_;
    std::shared_ptr<MessageRepository> messageRepository_;
    std::shared_ptr<ContextSourceRepository> contextSourceRepository_;
    std::shared_ptr<ContextPresetRepository> contextPresetRepository_;
    std::shared_ptr<ContextSession> contextSession_;
    std::shared_ptr<ContextRouterSync> contextRouterSync_;
    std::shared_ptr<ApiKeys> apiKeys_;
    std::shared_ptr<ModelSelection> modelSelection_;
    std::shared_ptr<OllamaSetup> ollamaSetup_;
    std::shared_ptr<Connectivity> connectivity_;
    std::shared_ptr<ChatSession> chatSession_;
    std::shared_ptr<Conversations> conversations_;
    std::shared_ptr<LocalDataDeletion> localDataDeletion_;
    std::shared_ptr<Settings> settings_;
};
