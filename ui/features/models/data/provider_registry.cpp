#include "features/models/data/provider_registry.hpp"

#include "features/models/data/claude_provider.hpp"
#include "features/models/data/gemini_provider.hpp"
#include "features/models/data/gpt_provider.hpp"
#include "features/models/data/ollama_provider.hpp"

namespace ProviderRegistry {

std::shared_ptr<ModelProvider> createProvider(const ProviderConfig& config, ProviderType type) {
    switch (type) {
        case ProviderType::ollama: return std::make_shared<OllamaProvider>(config);
        case ProviderType::gpt: return std::make_shared<GPTProvider>(config);
        case ProviderType::claude: return std::make_shared<ClaudeProvider>(config);
        case ProviderType::gemini: return std::make_shared<GeminiProvider>(config);
    }
    return nullptr;
}

}  // namespace ProviderRegistry
