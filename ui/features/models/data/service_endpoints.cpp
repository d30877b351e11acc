#include "features/models/data/service_endpoints.hpp"

#include <QtGlobal>

namespace ServiceEndpoints {
namespace {

QString fromEnvironment(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

}  // namespace

QString ollamaBaseUrl() { return QStringLiteral("http://127.0.0.1:11434"); }

QString hostedBaseUrl(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return fromEnvironment("BREVANTIS_ANTHROPIC_BASE_URL", "https://api.anthropic.com");
        case ProviderType::gpt: return fromEnvironment("BREVANTIS_OPENAI_BASE_URL", "https://api.openai.com");
        case ProviderType::gemini:
            return fromEnvironment("BREVANTIS_GEMINI_BASE_URL", "https://generativelanguage.googleapis.com");
        case ProviderType::ollama: return ollamaBaseUrl();
    }
    return {};
}

QString apiKeyPage(ProviderType service) {
    switch (service) {
        case ProviderType::claude: return QStringLiteral("https://console.anthropic.com/settings/keys");
        case ProviderType::gpt: return QStringLiteral("https://platform.openai.com/api-keys");
        case ProviderType::gemini: return QStringLiteral("https://aistudio.google.com/app/apikey");
        case ProviderType::ollama: return {};
    }
    return {};
}

QString ollamaDownloadPage() { return QStringLiteral("https://ollama.com/download"); }

}  // namespace ServiceEndpoints
