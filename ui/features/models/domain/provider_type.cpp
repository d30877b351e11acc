/*
 * Gives each ProviderType its texts through switches without a default, and finds a type from its
 * name by trying the forward mapping on the entries of allProviderTypes.
 */
#include "features/models/domain/provider_type.hpp"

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
        // A type left out of allProviderTypes would never be found here, and the match is exact:
        // "GPT" gives nullopt.
        if (providerName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

QString vendorName(ProviderType type) {
    switch (type) {
        case ProviderType::gpt: return QStringLiteral("openai");
        case ProviderType::claude: return QStringLiteral("anthropic");
        case ProviderType::gemini: return QStringLiteral("google");
        case ProviderType::ollama: return QStringLiteral("ollama");
    }
    return {};
}

QString toString(ProviderType type) { return QStringLiteral("ProviderType.") + providerName(type); }
