#include "app/providers/model_holders.hpp"

#include "app/providers/api_key_holders.hpp"
#include "app/providers/app_providers.hpp"
#include "app/providers/service_providers.hpp"
#include "core/platform/platform_registry.hpp"
#include "features/models/data/model_repository_impl.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/domain/provider_registry.hpp"

namespace {

QCoro::Task<ModelCatalogue> installedModels(std::shared_ptr<ModelRepository> repository) {
    const InstalledModels installed = co_await repository->fetchOllamaModels(ServiceEndpoints::ollamaBaseUrl());
    ModelCatalogue models;
    for (const auto& [name, text] : installed) {
        models.emplace_back(name, ModelInfo{text, std::nullopt, std::nullopt});
    }
    co_return models;
}

Provider<ModelListNotifier> fixedModels(const char* name, ProviderType service) {
    return Provider<ModelListNotifier>(name, ProviderLifetime::kept, [service](Ref&) {
        return std::make_shared<ModelListNotifier>(AsyncValue<ModelCatalogue>::data(AvailableModels::forProvider(service)));
    });
}

const Provider<ModelListNotifier> availableGptModels = fixedModels("availableModelsHolder(gpt)", ProviderType::gpt);
const Provider<ModelListNotifier> availableClaudeModels =
    fixedModels("availableModelsHolder(claude)", ProviderType::claude);
const Provider<ModelListNotifier> availableGeminiModels =
    fixedModels("availableModelsHolder(gemini)", ProviderType::gemini);
const Provider<ModelListNotifier> availableOllamaModels{
    "availableModelsHolder(ollama)", ProviderLifetime::kept, [](Ref& ref) {
        return std::make_shared<ModelListNotifier>(ref.watchState(installedModelsHolder)->state());
    }};

}  // namespace

const Provider<ModelSelection> modelSelectionHolder{
    "modelSelectionHolder", ProviderLifetime::kept, [](Ref& ref) {
        ProviderContainer& container = ref.container();
        auto selection = std::make_shared<ModelSelection>(ref.watch(apiKeysHolder), [&container]() -> QCoro::Task<bool> {
            const std::shared_ptr<OllamaSetupService> setup = container.read(ollamaSetupServiceHolder);
            const OllamaStatus status = co_await setup->getStatus();
            co_return status.isReady();
        });
        QObject::connect(selection.get(), &ModelSelection::modelChosen, selection.get(), [&container](const QString& service) {
            container.read(analyticsServiceHolder)->logProviderSwitch(service);
        });
        // The wizard shows the status as it is now, not as first read.
        QObject::connect(selection.get(), &ModelSelection::ollamaSetupNeeded, selection.get(),
                         [&container] { container.invalidate(ollamaStatusHolder); });
        return selection;
    }};

const Provider<ModelProvider> modelClientHolder{
    "modelClientHolder", ProviderLifetime::kept, [](Ref& ref) {
        const ProviderSelectionState& selection = ref.watchState(modelSelectionHolder)->state();
        return ProviderRegistry::createProvider(configForSelection(selection),
                                                selection.providerType);
    }};

const Provider<ModelRepository> modelRepositoryHolder{
    "modelRepositoryHolder", ProviderLifetime::kept, [](Ref&) { return std::make_shared<ModelRepositoryImpl>(); }};

const Provider<ModelListNotifier> installedModelsHolder{
    "installedModelsHolder", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ModelListNotifier>(installedModels(ref.watch(modelRepositoryHolder))); }};

const Provider<ModelListNotifier>& availableModelsHolder(ProviderType service) {
    switch (service) {
        case ProviderType::gpt: return availableGptModels;
        case ProviderType::claude: return availableClaudeModels;
        case ProviderType::gemini: return availableGeminiModels;
        case ProviderType::ollama: return availableOllamaModels;
    }
    return availableOllamaModels;
}
