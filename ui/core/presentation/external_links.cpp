#include "core/presentation/external_links.hpp"

#include <QDesktopServices>
#include <QRegularExpression>
#include <array>

#include "features/models/data/service_endpoints.hpp"

namespace {

std::array<QUrl, 4> allowedPages() {
    return {QUrl(ServiceEndpoints::apiKeyPage(ProviderType::claude)),
            QUrl(ServiceEndpoints::apiKeyPage(ProviderType::gpt)),
            QUrl(ServiceEndpoints::apiKeyPage(ProviderType::gemini)), QUrl(ServiceEndpoints::ollamaDownloadPage())};
}

}  // namespace

bool ExternalLinks::isAllowed(const QUrl& url) {
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        !url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || url.hasFragment()) {
        return false;
    }
    for (const QUrl& page : allowedPages()) {
        if (url.host() == page.host() && url.path(QUrl::FullyEncoded) == page.path(QUrl::FullyEncoded)) {
            return true;
        }
    }
    return false;
}

bool ExternalLinks::canOpen(const QString& url) const { return isAllowed(QUrl(url, QUrl::StrictMode)); }

bool ExternalLinks::open(const QString& url) const {
    return canOpen(url) && QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

QString ExternalLinks::firstHttpsLink(const QString& text) const {
    static const QRegularExpression link(QStringLiteral("https://\\S+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    return link.match(text).captured();
}

QString ExternalLinks::ollamaDownloadPage() const { return ServiceEndpoints::ollamaDownloadPage(); }
