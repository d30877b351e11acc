/*
 * Shortens the addresses from ServiceEndpoints to what the settings page displays.
 */
#include "features/settings/presentation/service_links.hpp"

#include <QUrl>

#include "features/models/data/service_endpoints.hpp"

namespace {

QString withoutScheme(ProviderType service) {
    // RemoveScheme keeps the two slashes before the host, so mid(2) cuts them off.
    return QUrl(ServiceEndpoints::apiKeyPage(service)).toString(QUrl::RemoveScheme).mid(2);
}

}  // namespace

QString ServiceLinks::claudeKeyPage() { return withoutScheme(ProviderType::claude); }
QString ServiceLinks::geminiHost() { return QUrl(ServiceEndpoints::apiKeyPage(ProviderType::gemini)).host(); }
QString ServiceLinks::openAiKeyPage() { return withoutScheme(ProviderType::gpt); }
