/*
 * Maps a model service to a new client built from the given configuration, which the caller shares
 * ownership of; each call makes a fresh client, with nothing cached.
 */
#include "features/models/data/provider_registry.hpp"

#include "features/models/data/claude_provider.hpp"
#include "features/models/data/gemini_provider.hpp"
#include "features/models/data/gpt_provider.hpp"
#include "features/models/data/ollama_provider.hpp"

namespace ProviderRegistry {

std::shared_ptr<ModelProvider> createProvider(const ProviderConfig& config, ModelService service) {
    switch (service) {
        case ModelService::ollama: return std::make_shared<OllamaProvider>(config);
        case ModelService::gpt: return std::make_shared<GPTProvider>(config);
        case ModelService::claude: return std::make_shared<ClaudeProvider>(config);
        case ModelService::gemini: return std::make_shared<GeminiProvider>(config);
    }
    // Reached only by a value outside the cases above; the caller then gets a null pointer.
    return nullptr;
}

}  // namespace ProviderRegistry
