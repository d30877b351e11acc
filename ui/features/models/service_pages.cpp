#include "features/models/service_pages.hpp"

#include "features/models/data/service_endpoints.hpp"

ExternalPages serviceExternalPages() {
    return {{QUrl(ServiceEndpoints::apiKeyPage(ProviderType::claude)), QUrl(ServiceEndpoints::apiKeyPage(ProviderType::gpt)),
             QUrl(ServiceEndpoints::apiKeyPage(ProviderType::gemini))},
            QUrl(ServiceEndpoints::ollamaDownloadPage())};
}
