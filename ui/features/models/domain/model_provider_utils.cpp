/*
 * Derives a label, a service, an icon and a colour for the model behind an answer. Names are
 * matched by fragments that may stand anywhere in them, and the first hit decides, so the order of
 * the labels and tests is part of the result. Icon and colour come from the service table, with
 * fixed defaults when no service is given.
 */
#include "features/models/domain/model_provider_utils.hpp"

#include <utility>

namespace ModelProviderUtils {

QString formatModelName(const std::optional<QString>& modelName) {
    if (!modelName) {
        return QStringLiteral("Assistant");
    }
    const QString& name = *modelName;
    // A longer fragment stands before the shorter one it contains: claude-sonnet-4-5-20250929 also
    // contains claude-sonnet-4 and claude-sonnet, and would get their label if they came first.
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
    // Keeps what stands before the first dot: llama3.2 becomes LLAMA3.
    if (name.contains(QLatin1String("llama"))) {
        return name.section(QLatin1Char('.'), 0, 0).toUpper();
    }
    // 17 characters and three dots make 20, the longest name shown unshortened.
    return name.size() > 20 ? name.left(17) + QStringLiteral("...") : name;
}

std::optional<ModelService> detectServiceFromModelName(const std::optional<QString>& modelName) {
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
    if (containsAny({"claude", "sonnet", "opus", "haiku"})) return ModelService::claude;
    if (containsAny({"gpt", "o1", "davinci"})) return ModelService::gpt;
    if (containsAny({"gemini"})) return ModelService::gemini;
    if (containsAny({"llama", "mistral", "phi", "qwen"})) return ModelService::ollama;
    return std::nullopt;
}

QString getServiceIcon(std::optional<ModelService> service) {
    return service ? factText(modelService(*service).markIcon) : QStringLiteral("smart_toy");
}

unsigned int getServiceColor(std::optional<ModelService> service) {
    // The table's colours have no alpha, so full opacity is added: 0x9333EA becomes 0xFF9333EA.
    return 0xFF000000u | (service ? modelService(*service).markColour : 0x9C27B0u);
}

}  // namespace ModelProviderUtils
