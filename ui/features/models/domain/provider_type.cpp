#include "features/models/domain/provider_type.hpp"

#include <array>

namespace {
QString named(const char* name) { return QStringLiteral("ProviderType.") + QLatin1String(name); }

constexpr std::array<ProviderType, 4> allProviderTypes{ProviderType::gpt, ProviderType::claude, ProviderType::gemini,
                                                       ProviderType::ollama};
}  // namespace

QString providerName(ProviderType type) {
    switch (type) {
        case ProviderType::gpt: return QStringLiteral("gpt");
        case ProviderType::claude: return QStringLiteral("claude");
        case ProviderType::gemini: return QStringLiteral("gemini");
        case ProviderType::ollama: return QStringLiteral("ollama");
    }
    return {};
}

std::optional<ProviderType> providerTypeNamed(const QString& name) {
    for (ProviderType type : allProviderTypes) {
        if (providerName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

QString toString(ProviderType type) { return QStringLiteral("ProviderType.") + providerName(type); }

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
