/*
 * Turns a selection into the configuration for its client, and into one line of text that tells
 * whether a key is present without showing it.
 */
#include "features/models/domain/service_selection.hpp"

#include "features/models/domain/available_models.hpp"

QString ServiceSelection::toString() const {
    return QStringLiteral("ServiceSelection(service: ") + serviceId(service) +
           QStringLiteral(", model: ") + model + QStringLiteral(", apiKey: ") +
           (apiKey ? QStringLiteral("[REDACTED]") : QStringLiteral("null")) + QStringLiteral(", baseUrl: ") + baseUrl +
           QLatin1Char(')');
}

ProviderConfig configForSelection(const ServiceSelection& selection) {
    // A selection without a key, as Ollama's is, passes the placeholder "not-required"; a key that
    // is present but empty goes through unchanged, since value_or tests only presence.
    return ProviderConfig(selection.apiKey.value_or(QStringLiteral("not-required")), selection.baseUrl,
                          selection.model,
                          {.enableMCP = selection.service != ModelService::gpt,
                           .maxTokens = 4096,
                           .temperature = 0.7,
                           .contextWindow = AvailableModels::getContextWindow(selection.model, selection.service)});
}
