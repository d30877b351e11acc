/*
 * Looks up service addresses and pages in the model service table. Only the hosted base address
 * can be replaced from the environment, and its variable is read again on every call.
 */
#include "features/models/data/service_endpoints.hpp"

#include <QtGlobal>
#include <string>

namespace ServiceEndpoints {
namespace {

// The service's address, unless its variable holds one.
QString fromEnvironment(const ModelServiceFacts& facts) {
    const QString value = facts.baseUrlVariable.empty()
                              ? QString()
                              : qEnvironmentVariable(std::string(facts.baseUrlVariable).c_str()).trimmed();
    // A variable that is unset, empty or only whitespace falls back to the table's address.
    return value.isEmpty() ? factText(facts.baseUrl) : value;
}

}  // namespace

QString ollamaBaseUrl() { return factText(modelService(ModelService::ollama).baseUrl); }

QString hostedBaseUrl(ModelService service) { return fromEnvironment(modelService(service)); }

QString apiKeyPage(ModelService service) { return factText(modelService(service).keyPage); }

QString ollamaDownloadPage() { return QStringLiteral("https://ollama.com/download"); }

}  // namespace ServiceEndpoints
