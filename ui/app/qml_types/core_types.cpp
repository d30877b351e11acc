/*
 * Collects the pages that links may open and builds the link opener from them.
 */
#include "app/qml_types/core_types.hpp"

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

// A new object for each engine, which then owns it, so keptForQml is not used.
ExternalLinks* ExternalLinksForeign::create(QQmlEngine*, QJSEngine*) { return new ExternalLinks(serviceExternalPages()); }
