#include "features/models/api_key_tester.hpp"

#include <memory>

#include "features/models/data/claude_provider.hpp"
#include "features/models/data/gemini_provider.hpp"
#include "features/models/data/gpt_provider.hpp"
#include "features/models/data/service_endpoints.hpp"

namespace {

std::unique_ptr<HostedProvider> testClient(ProviderType service, const QString& key) {
    const QString baseUrl = ServiceEndpoints::hostedBaseUrl(service);
    switch (service) {
        case ProviderType::claude:
            return std::make_unique<ClaudeProvider>(ProviderConfig(key, baseUrl, QStringLiteral("claude-3-5-sonnet-20241022")));
        case ProviderType::gemini:
            return std::make_unique<GeminiProvider>(ProviderConfig(key, baseUrl, QStringLiteral("gemini-2.0-flash")));
        case ProviderType::gpt:
            return std::make_unique<GPTProvider>(ProviderConfig(key, baseUrl, QStringLiteral("gpt-4o")));
        case ProviderType::ollama: break;
    }
    return nullptr;
}

}  // namespace

QCoro::Task<bool> ApiKeyTester::test(ProviderType service, QString key) {
    const std::unique_ptr<HostedProvider> client = testClient(service, key.trimmed());
    co_return client != nullptr && co_await client->healthCheck();
}
