/*
 * Makes the application's objects on demand and links them. A getter either asks its part for the
 * value, given or made there, or fills its own slot through once(); the getters it calls for its
 * dependencies finish first, so slots filled on the way stand earlier in letGo_. once() fills the
 * slot only after the make function returns, so two objects that needed each other while being
 * made would recurse without end: such links go into lambdas that call the getter later. Objects
 * held by parts are not in letGo_ and go with parts_, after the destructor's body.
 */
#include "app/wiring/app_objects.hpp"

#include "app/wiring/session_chat_context.hpp"
#include "core/errors/plain_exception.hpp"
#include "core/platform/platform_registry.hpp"
#include "core/platform/platform_services.hpp"
#include "features/chat/data/conversation_repository_impl.hpp"
#include "features/chat/data/message_repository_impl.hpp"
#include "features/context_panel/data/context_preset_repository_impl.hpp"
#include "features/context_panel/data/context_source_documents.hpp"
#include "features/models/data/model_repository_impl.hpp"
#include "features/models/ollama_setup_service.hpp"

namespace {

// The check is taken by value so that the coroutine's frame keeps its own copy while it waits: the
// lambda that passes it in may be gone before the status arrives.
QCoro::Task<bool> readyBy(OllamaSetup::StatusCheck check) {
    const OllamaStatus status = co_await check();
    co_return status.isReady();
}

// None when the platform registered no package information.
std::shared_ptr<const PackageInfo> registeredPackageInfo() {
    try {
        return PlatformRegistry::instance().get<PackageInfo>();
    } catch (const PlainException&) {
        return nullptr;
    }
}

}  // namespace

AppObjects::AppObjects(AppParts parts) : parts_(std::move(parts)) {}

AppObjects::~AppObjects() {
    // An object's destruction may reach back for another: what it reaches
    // was made before it and is still here.
    while (!letGo_.empty()) {
        // Taken off the list before it runs, since the destructors it sets off may call a getter
        // that makes an object and appends to letGo_, moving its elements. The loop tests for
        // empty each time, so an object made that way is let go of too.
        const std::function<void()> letGo = std::move(letGo_.back());
        letGo_.pop_back();
        letGo();
    }
}

std::shared_ptr<LocalStore> AppObjects::store() {
    return parts_.store.use([] { return std::make_shared<LocalStore>(); });
}

std::shared_ptr<Scheduler> AppObjects::scheduler() {
    return parts_.scheduler.use([] { return std::make_shared<EventLoopScheduler>(); });
}

std::shared_ptr<ContextRouterRegistry> AppObjects::routerRegistry() {
    return parts_.routerRegistry.use([] { return std::make_shared<NativeContextRouterRegistry>(); });
}

std::shared_ptr<SecureStorageService> AppObjects::secureStorage() {
    // Should the lookup throw, the exception leaves the getter before the part counts as used: the
    // next call looks again, and replace() is still allowed until one succeeds.
    return parts_.secureStorage.use(
        [] { return std::make_shared<SecureStorageService>(PlatformRegistry::instance().get<SecureKeyStore>()); });
}

std::shared_ptr<AnalyticsService> AppObjects::analytics() {
    return parts_.analytics.use(
        [] { return std::make_shared<AnalyticsService>(PlatformRegistry::instance().get<UsageAnalytics>()); });
}

std::shared_ptr<ContextAssembler> AppObjects::contextAssembler() {
    return parts_.contextAssembler.use([] { return std::make_shared<NativeContextAssembler>(); });
}

std::shared_ptr<ChatContext> AppObjects::chatContext() {
    // The object made here holds the session, which therefore outlives the reset of
    // contextSession_ and goes with parts_.
    return parts_.chatContext.use([this] { return std::make_shared<SessionChatContext>(contextSession()); });
}

std::shared_ptr<MessageIndex> AppObjects::messageIndex() {
    // One index for both repositories: conversationRepository() and messageRepository() get the
    // same instance from this slot, whichever is asked for first.
    return once(messageIndex_, [this] { return MessageIndex::create(store()); });
}

std::shared_ptr<ConversationIndex> AppObjects::conversationIndex() {
    return once(conversationIndex_, [this] { return makeConversationIndex(store()); });
}

std::shared_ptr<ConversationRepository> AppObjects::conversationRepository() {
    return parts_.conversationRepository.use([this] {
        return std::make_shared<ConversationRepositoryImpl>(store(), messageIndex(), conversationIndex());
    });
}

std::shared_ptr<MessageRepository> AppObjects::messageRepository() {
    return once(messageRepository_, [this] { return std::make_shared<MessageRepositoryImpl>(store(), messageIndex()); });
}

std::shared_ptr<ContextSourceRepository> AppObjects::contextSourceRepository() {
    return once(contextSourceRepository_, [this] { return std::make_shared<ContextSourceRepository>(store()); });
}

std::shared_ptr<ContextPresetRepository> AppObjects::contextPresetRepository() {
    return once(contextPresetRepository_, [this] { return std::make_shared<ContextPresetRepositoryImpl>(store()); });
}

std::shared_ptr<ContextSession> AppObjects::contextSession() {
    return once(contextSession_, [this] {
        return std::make_shared<ContextSession>(store(), contextSourceRepository(), contextPresetRepository());
    });
}

std::shared_ptr<ContextRouterSync> AppObjects::contextRouterSync() {
    return once(contextRouterSync_, [this] {
        auto sourcesDirectory = [store = store()] {
            return store->store().collectionPath(context_source_documents::collection);
        };
        const std::shared_ptr<ContextSession> session = contextSession();
        return std::make_shared<ContextRouterSync>(session->mixer(), session->sourceList(), session->contextMode(),
                                                   routerRegistry(), scheduler(), sourcesDirectory);
    });
}

std::shared_ptr<ContextBuilder> AppObjects::contextBuilder() {
    return parts_.contextBuilder.use([this] { return std::make_shared<ContextBuilder>(contextBuilderServices()); });
}

std::shared_ptr<ApiKeys> AppObjects::apiKeys() {
    return once(apiKeys_, [this] {
        return std::make_shared<ApiKeys>(secureStorage(),
                                         parts_.keyTester.use([] { return std::make_shared<ApiKeyTester>(); }));
    });
}

std::shared_ptr<ModelSelection> AppObjects::modelSelection() {
    return once(modelSelection_, [this] {
        auto selection = std::make_shared<ModelSelection>(
            apiKeys(), [check = ollamaStatusCheck()] { return readyBy(check); },
            parts_.modelRepository.use([] { return std::make_shared<ModelRepositoryImpl>(); }),
            parts_.makeClient.use([] { return ModelSelection::MakeClient(ModelSelection::serviceClient); }));
        // The selection is its own context object, so the connection ends with it. analytics() is
        // asked for inside the handler, so making the selection does not yet make the analytics.
        QObject::connect(selection.get(), &ModelSelection::modelChosen, selection.get(),
                         [this](const QString& service) { analytics()->logServiceSwitch(service); });
        // The wizard shows the status as it is now, not as first read.
        QObject::connect(selection.get(), &ModelSelection::ollamaSetupNeeded, selection.get(),
                         [this] { ollamaSetup()->checkAgain(); });
        return selection;
    });
}

OllamaSetup::StatusCheck AppObjects::ollamaStatusCheck() {
    return parts_.ollamaStatus.use([] {
        // The service is held by shared pointer, so the check that modelSelection() keeps and the
        // one that ollamaSetup() keeps ask the same service.
        return OllamaSetup::StatusCheck([service = std::make_shared<OllamaSetupService>()] { return service->getStatus(); });
    });
}

std::shared_ptr<OllamaSetup> AppObjects::ollamaSetup() {
    return once(ollamaSetup_, [this] { return std::make_shared<OllamaSetup>(ollamaStatusCheck()); });
}

std::shared_ptr<Connectivity> AppObjects::connectivity() {
    return once(connectivity_, [this] {
        return std::make_shared<Connectivity>(
            parts_.reachabilityProbe.use([] { return std::make_shared<TcpReachabilityProbe>(); }), modelSelection());
    });
}

std::shared_ptr<ChatSession> AppObjects::chatSession() {
    return once(chatSession_, [this] {
        // Made before the list below, whose entries are then evaluated from left to right; the
        // chat session itself comes after all the slots they fill in letGo_.
        std::shared_ptr<ModelSelection> selection = modelSelection();
        ChatSendPipeline::Services services{
            conversationRepository(), std::make_shared<RecentContext>(messageRepository()), chatContext(),
            contextAssembler(), contextRouterSync(), selection,
            parts_.chatPause.use([] { return ChatSendPipeline::Pause(ChatSendPipeline::timerPause); })};
        ChatSessionHooks hooks{[this] { return contextSession()->sourceList()->loadSources(); },
                               [this] { contextSession()->contextMode()->setMode(ContextMode::anonymous); },
                               [this] { analytics()->logNewChat(); }};
        return std::make_shared<ChatSession>(std::move(services), std::move(hooks));
    });
}

std::shared_ptr<Conversations> AppObjects::conversations() {
    return once(conversations_, [this] {
        auto conversations = std::make_shared<Conversations>(conversationRepository(), store()->store());
        // The chat hears of a deletion twice: deletionStarted calls stopOpening for that
        // conversation, conversationDeleted has the chat let go of it. Asking for chatSession()
        // inside the handlers keeps the making of the conversations from making the chat and its
        // pipeline.
        QObject::connect(conversations.get(), &Conversations::deletionStarted, conversations.get(),
                         [this](const QString& conversationId) { chatSession()->stopOpening(conversationId); });
        QObject::connect(conversations.get(), &Conversations::conversationDeleted, conversations.get(),
                         [this](const QString& conversationId) { chatSession()->letGoOf(conversationId); });
        return conversations;
    });
}

std::shared_ptr<LocalDataDeletion> AppObjects::localDataDeletion() {
    return once(localDataDeletion_, [this] {
        // forgetLoadedData() loads the source list again, so it has to follow clearStore(): run
        // earlier, it would list sources that are still stored.
        return std::make_shared<LocalDataDeletion>([this] { return clearStore(); }, [this] { return forgetLoadedData(); },
                                                   [this] { return clearRouter(); });
    });
}

std::shared_ptr<Settings> AppObjects::settings() {
    // The package information is looked up once, here: a platform that registers it after this
    // leaves Settings with the null it was given.
    return once(settings_, [this] { return std::make_shared<Settings>(registeredPackageInfo(), localDataDeletion()); });
}
