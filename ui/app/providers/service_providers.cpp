#include "app/providers/service_providers.hpp"

const Provider<OllamaSetupService> ollamaSetupServiceProvider{
    "ollamaSetupServiceProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<OllamaSetupService>(); }};

const Provider<OllamaStatusNotifier> ollamaStatusProvider{
    "ollamaStatusProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<OllamaStatusNotifier>(ref.watch(ollamaSetupServiceProvider)->getStatus()); }};
