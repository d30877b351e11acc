/*
 * Makes a client for one service with the typed key and reports the result of its health check.
 */
#include "features/models/api_key_tester.hpp"

#include <memory>

#include "features/models/data/claude_provider.hpp"
#include "features/models/data/gemini_provider.hpp"
#include "features/models/data/gpt_provider.hpp"
#include "features/models/data/service_endpoints.hpp"

namespace {

// Which client class answers is behaviour, so it stays a switch; what it is
// made with comes from the service table.
std::unique_ptr<HostedProvider> testClient(ModelService service, const QString& key) {
    // Tested before the configuration is built, so a service that is not hosted never reaches the
    // address lookup.
    if (!isHosted(service)) {
        return nullptr;
    }
    const ProviderConfig config(key, ServiceEndpoints::hostedBaseUrl(service),
                                factText(modelService(service).keyTestModel));
    switch (service) {
        case ModelService::claude: return std::make_unique<ClaudeProvider>(config);
        case ModelService::gemini: return std::make_unique<GeminiProvider>(config);
        case ModelService::gpt: return std::make_unique<GPTProvider>(config);
        case ModelService::ollama: break;
    }
    return nullptr;
}

}  // namespace

QCoro::Task<bool> ApiKeyTester::test(ModelService service, QString key) {
    // Blanks around the key are cut off before the client is made; the coroutine owns the client
    // until the check has finished.
    const std::unique_ptr<HostedProvider> client = testClient(service, key.trimmed());
    // Without a client the answer is false and nothing is asked.
    co_return client != nullptr && co_await client->healthCheck();
}
