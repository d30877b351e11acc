/*
 * Builds the model selection and the objects around it: the installed models' repository, the
 * Ollama wizard's state and the connectivity. The selection gets the keys, a readiness check for
 * the local server and the repository, and its signals lead on to other holders. Those are looked
 * up when a signal arrives, so the selection can be built before them.
 */
#include "app/providers/model_holders.hpp"

#include "app/providers/api_key_holders.hpp"
#include "app/providers/app_providers.hpp"
#include "features/models/data/model_repository_impl.hpp"

// The check and the signal handlers keep a reference to the container, which must therefore
// outlive the selection. Each connection has the selection as sender and as context, so it ends
// with it.
std::shared_ptr<ModelSelection> makeModelSelection(Ref& ref, ModelSelection::MakeClient makeClient) {
    ProviderContainer& container = ref.container();
    auto selection = std::make_shared<ModelSelection>(
        ref.watch(apiKeysHolder),
        [&container]() -> QCoro::Task<bool> {
            // Held in a local so that the service stays alive across the wait below, even if the
            // holder gives out another one meanwhile.
            const std::shared_ptr<OllamaSetupService> setup = container.read(ollamaSetupServiceHolder);
            const OllamaStatus status = co_await setup->getStatus();
            co_return status.isReady();
        },
        ref.watch(modelRepositoryHolder), std::move(makeClient));
    QObject::connect(selection.get(), &ModelSelection::modelChosen, selection.get(), [&container](const QString& service) {
        container.read(analyticsServiceHolder)->logProviderSwitch(service);
    });
    // The wizard shows the status as it is now, not as first read.
    QObject::connect(selection.get(), &ModelSelection::ollamaSetupNeeded, selection.get(),
                     [&container] { container.read(ollamaSetupHolder)->checkAgain(); });
    return selection;
}

// Called through a lambda so that the default makeClient, ModelSelection::serviceClient, applies.
const Provider<ModelSelection> modelSelectionHolder{"modelSelectionHolder", ProviderLifetime::kept,
                                                    [](Ref& ref) { return makeModelSelection(ref); }};

const Provider<ModelRepository> modelRepositoryHolder{
    "modelRepositoryHolder", ProviderLifetime::kept, [](Ref&) { return std::make_shared<ModelRepositoryImpl>(); }};

const Provider<OllamaSetupService> ollamaSetupServiceHolder{
    "ollamaSetupServiceHolder", ProviderLifetime::kept, [](Ref&) { return std::make_shared<OllamaSetupService>(); }};

const Provider<OllamaSetup> ollamaSetupHolder{
    "ollamaSetupHolder", ProviderLifetime::kept, [](Ref& ref) {
        // The wizard is given a function and not a finished status, so each check can put a new
        // question to the same service.
        std::shared_ptr<OllamaSetupService> service = ref.watch(ollamaSetupServiceHolder);
        return std::make_shared<OllamaSetup>([service] { return service->getStatus(); });
    }};

const Provider<Connectivity> connectivityHolder{
    "connectivityHolder", ProviderLifetime::kept, [](Ref& ref) {
        // The probe is made for this object alone, so replacing connectivityProbeProvider does not
        // change how this one tests the network.
        return std::make_shared<Connectivity>(std::make_shared<TcpReachabilityProbe>(), ref.watch(modelSelectionHolder));
    }};
