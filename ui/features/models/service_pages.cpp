#include "features/models/service_pages.hpp"

#include "features/models/data/service_endpoints.hpp"

ExternalPages serviceExternalPages() {
    ExternalPages pages{{}, QUrl(ServiceEndpoints::ollamaDownloadPage())};
    for (const ModelService service : allModelServices) {
        if (isHosted(service)) {
            pages.keyPages.append(QUrl(ServiceEndpoints::apiKeyPage(service)));
        }
    }
    return pages;
}
