#include "features/models/domain/model_provider_utils.hpp"

#include <utility>

namespace ModelProviderUtils {

QString formatModelName(const std::optional<QString>& modelName) {
    if (!modelName) {
        return QStringLiteral("Assistant");
    }
    const QString& name = *modelName;
    static const std::pair<const char*, const char*> labels[] = {
        {"claude-sonnet-4-5", "Sonnet 4.5"},
        {"claude-haiku-4-5", "Haiku 4.5"},
        {"claude-opus-4-1", "Opus 4.1"},
        {"claude-sonnet-4", "Sonnet 4"},
        {"claude-sonnet", "Sonnet"},
        {"claude-opus", "Opus"},
        {"claude-haiku", "Haiku"},
        {"gpt-4", "GPT-4"},
        {"gpt-3.5", "GPT-3.5"},
        {"gemini-2.5-pro", "Gemini 2.5 Pro"},
        {"gemini-2.5-flash-lite", "Gemini 2.5 Flash-Lite"},
        {"gemini-2.5-flash", "Gemini 2.5 Flash"},
        {"gemini-2", "Gemini 2.0"},
        {"gemini-1.5", "Gemini 1.5"},
    };
    for (const auto& [fragment, label] : labels) {
        if (name.contains(QLatin1String(fragment))) {
            return QString::fromLatin1(label);
        }
    }
    if (name.contains(QLatin1String("llama"))) {
        return name.section(QLatin1Char('.'), 0, 0).toUpper();
    }
    return name.size() > 20 ? name.left(17) + QStringLiteral("...") : name;
}

std::optional<ProviderType> detectProviderFromModelName(const std::optional<QString>& modelName) {
    if (!modelName) {
        return std::nullopt;
    }
    const QString name = modelName->toLower();
    const auto containsAny = [&name](std::initializer_list<const char*> fragments) {
        for (const char* fragment : fragments) {
            if (name.contains(QLatin1String(fragment))) {
                return true;
            }
        }
        return false;
    };
    if (containsAny({"claude", "sonnet", "opus", "haiku"})) return ProviderType::claude;
    if (containsAny({"gpt", "o1", "davinci"})) return ProviderType::gpt;
    if (containsAny({"gemini"})) return ProviderType::gemini;
    if (containsAny({"llama", "mistral", "phi", "qwen"})) return ProviderType::ollama;
    return std::nullopt;
}

QString getProviderIcon(std::optional<ProviderType> service) {
    if (!service) {
        return QStringLiteral("smart_toy");
    }
    switch (*service) {
        case ProviderType::claude: return QStringLiteral("auto_awesome");
        case ProviderType::gpt: return QStringLiteral("psychology");
        case ProviderType::gemini: return QStringLiteral("stars");
        case ProviderType::ollama: return QStringLiteral("memory");
    }
    return QStringLiteral("smart_toy");
}

unsigned int getProviderColor(std::optional<ProviderType> service) {
    if (!service) {
        return 0xFF9C27B0u;
    }
    switch (*service) {
        case ProviderType::claude: return 0xFF9333EAu;
        case ProviderType::gpt: return 0xFF10B981u;
        case ProviderType::gemini: return 0xFF6366F1u;
        case ProviderType::ollama: return 0xFFF97316u;
    }
    return 0xFF9C27B0u;
}

}  // namespace ModelProviderUtils
