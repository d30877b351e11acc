#include "features/models/domain/provider_registry.hpp"

#include "features/models/data/claude_provider.hpp"
#include "features/models/data/gemini_provider.hpp"
#include "features/models/data/gpt_provider.hpp"
#include "features/models/data/ollama_provider.hpp"

namespace ProviderRegistry {

std::shared_ptr<ModelProvider> createProvider(const ProviderConfig& config, RegistryProviderType type) {
    switch (type) {
        case RegistryProviderType::ollama: return std::make_shared<OllamaProvider>(config);
        case RegistryProviderType::openai: return std::make_shared<GPTProvider>(config);
        case RegistryProviderType::anthropic: return std::make_shared<ClaudeProvider>(config);
        case RegistryProviderType::google: return std::make_shared<GeminiProvider>(config);
    }
    return nullptr;
}

}  // namespace ProviderRegistry
