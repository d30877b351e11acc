/*
 * Connects the model selection, the client that answers for it and the lists of offered models.
 * The selection's state is turned into a configuration, from which the registry creates the
 * client. Hosted services get a fixed catalogue that is there at once, while the local server's
 * list is fetched through the repository and passed on with whatever state that fetch is in.
 */
#include "features/models/presentation/providers/model_providers.hpp"

#include "core/platform/platform_registry.hpp"
#include "features/models/data/model_repository_impl.hpp"
#include "features/models/data/service_endpoints.hpp"
#include "features/models/domain/provider_registry.hpp"

namespace {

// Taking the repository by value keeps it alive in the coroutine while the fetch is awaited. Each
// installed name becomes a catalogue entry with its text; the other two details stay empty.
QCoro::Task<ModelCatalogue> installedModels(std::shared_ptr<ModelRepository> repository) {
    const InstalledModels installed = co_await repository->fetchOllamaModels(ServiceEndpoints::ollamaBaseUrl());
    ModelCatalogue models;
    for (const auto& [name, text] : installed) {
        models.emplace_back(name, ModelInfo{text, std::nullopt, std::nullopt});
    }
    co_return models;
}

// The lambda runs after this function has returned, so it must capture the service by value.
Provider<ModelListNotifier> fixedModels(const char* name, ProviderType service) {
    return Provider<ModelListNotifier>(name, ProviderLifetime::kept, [service](Ref&) {
        return std::make_shared<ModelListNotifier>(AsyncValue<ModelCatalogue>::data(AvailableModels::forProvider(service)));
    });
}

const Provider<ModelListNotifier> availableGptModels = fixedModels("availableModelsProvider(gpt)", ProviderType::gpt);
const Provider<ModelListNotifier> availableClaudeModels =
    fixedModels("availableModelsProvider(claude)", ProviderType::claude);
const Provider<ModelListNotifier> availableGeminiModels =
    fixedModels("availableModelsProvider(gemini)", ProviderType::gemini);
const Provider<ModelListNotifier> availableOllamaModels{
    "availableModelsProvider(ollama)", ProviderLifetime::kept, [](Ref& ref) {
        // ollamaModelsProvider is defined further down, which works because it is named only when
        // the lambda runs. Its whole state is copied, so loading and failure show here too.
        return std::make_shared<ModelListNotifier>(ref.watchState(ollamaModelsProvider)->state());
    }};

}  // namespace

ProviderConfig configForSelection(const ProviderSelectionState& selection) {
    // A local selection carries no key and gets the text "not-required"; a hosted one passes its
    // stored key.
    return ProviderConfig(selection.apiKey.value_or(QStringLiteral("not-required")), selection.baseUrl,
                          selection.model,
                          {.enableMCP = selection.providerType != ProviderType::gpt,
                           .maxTokens = 4096,
                           .temperature = 0.7,
                           .contextWindow = AvailableModels::getContextWindow(selection.model, selection.providerType)});
}

const Provider<ProviderSelectionNotifier> providerSelectionNotifierProvider{
    "providerSelectionNotifierProvider", ProviderLifetime::kept,
    [](Ref&) { return std::make_shared<ProviderSelectionNotifier>(PlatformRegistry::instance().get<SecureKeyStore>()); }};

const Provider<ModelProvider> modelProviderProvider{
    "modelProviderProvider", ProviderLifetime::kept, [](Ref& ref) {
        const ProviderSelectionState& selection = ref.watchState(providerSelectionNotifierProvider)->state();
        return ProviderRegistry::createProvider(configForSelection(selection),
                                                toRegistryProviderType(selection.providerType));
    }};

const Provider<ModelRepository> modelRepositoryProvider{
    "modelRepositoryProvider", ProviderLifetime::kept, [](Ref&) { return std::make_shared<ModelRepositoryImpl>(); }};

const Provider<ModelListNotifier> ollamaModelsProvider{
    "ollamaModelsProvider", ProviderLifetime::kept,
    [](Ref& ref) { return std::make_shared<ModelListNotifier>(installedModels(ref.watch(modelRepositoryProvider))); }};

const Provider<ModelListNotifier>& availableModelsProvider(ProviderType service) {
    switch (service) {
        case ProviderType::gpt: return availableGptModels;
        case ProviderType::claude: return availableClaudeModels;
        case ProviderType::gemini: return availableGeminiModels;
        case ProviderType::ollama: return availableOllamaModels;
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return availableOllamaModels;
}
