#include "features/models/domain/provider_type.hpp"

namespace {
QString named(const char* name) { return QStringLiteral("ProviderType.") + QLatin1String(name); }
}  // namespace

QString toString(ProviderType type) {
    switch (type) {
        case ProviderType::gpt: return named("gpt");
        case ProviderType::claude: return named("claude");
        case ProviderType::gemini: return named("gemini");
        case ProviderType::ollama: return named("ollama");
    }
    return {};
}

QString toString(RegistryProviderType type) {
    switch (type) {
        case RegistryProviderType::ollama: return named("ollama");
        case RegistryProviderType::openai: return named("openai");
        case RegistryProviderType::anthropic: return named("anthropic");
        case RegistryProviderType::google: return named("google");
    }
    return {};
}

RegistryProviderType toRegistryProviderType(ProviderType type) {
    switch (type) {
        case ProviderType::gpt: return RegistryProviderType::openai;
        case ProviderType::claude: return RegistryProviderType::anthropic;
        case ProviderType::gemini: return RegistryProviderType::google;
        case ProviderType::ollama: return RegistryProviderType::ollama;
    }
    return RegistryProviderType::ollama;
}
