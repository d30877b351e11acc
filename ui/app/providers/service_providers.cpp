/*
 * Turns the connectivity service's change signal into a state that can be watched, and holds the
 * Ollama status. Watching the online state creates the service, which starts probing at once; when
 * the last watcher leaves, both are discarded while the probe is kept.
 */
#include "app/providers/service_providers.hpp"

OnlineStateNotifier::OnlineStateNotifier(const std::shared_ptr<ConnectivityService>& service)
    // A probe that answered before this holder listened has already moved
    // the service off its starting state.
    : StateNotifier<std::optional<bool>>(service->lastState() ? std::nullopt : std::optional<bool>(false)) {
    // With this as context, the connection ends with the notifier even if the service lives on.
    QObject::connect(service.get(), &ConnectivityService::connectivityChanged, this,
                     [this](bool online) { setState(online); });
}

const Provider<ConnectivityProbe> connectivityProbeProvider{
    "connectivityProbeProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<TcpReachabilityProbe>(); }};

const Provider<ConnectivityService> connectivityServiceProvider{
    "connectivityServiceProvider", ProviderLifetime::disposedWhenUnwatched, [](Ref& ref) {
        auto service = std::make_shared<ConnectivityService>(ref.watch(connectivityProbeProvider));
        // Monitoring starts before any notifier can connect, which is why OnlineStateNotifier
        // looks at lastState first: true leaves it empty, false makes it start as offline.
        service->startMonitoring();
        return service;
    }};

const Provider<OnlineStateNotifier> isOnlineProvider{
    "isOnlineProvider", ProviderLifetime::disposedWhenUnwatched,
    [](Ref& ref) { return std::make_shared<OnlineStateNotifier>(ref.watch(connectivityServiceProvider)); }};

const Provider<OllamaSetupService> ollamaSetupServiceHolder{
    "ollamaSetupServiceHolder", ProviderLifetime::kept, [](Ref&) { return std::make_shared<OllamaSetupService>(); }};

// getStatus is called once, while the holder is being made, and the notifier follows that single
// request.
const Provider<OllamaStatusNotifier> ollamaStatusHolder{
    "ollamaStatusHolder", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<OllamaStatusNotifier>(ref.watch(ollamaSetupServiceHolder)->getStatus()); }};
