/*
 * Checks a link against the pages given at construction and hands it to the system's browser only
 * when it matches one. Opening and asking whether a link can be opened share one check and the
 * same strict parsing.
 */
#include "core/presentation/external_links.hpp"

#include <QDesktopServices>
#include <QRegularExpression>

bool ExternalLinks::isAllowed(const QUrl& url) const {
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        !url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || url.hasFragment()) {
        return false;
    }
    QList<QUrl> allowed = pages_.keyPages;
    allowed.append(pages_.ollamaDownload);
    for (const QUrl& page : allowed) {
        // Encoded paths keep "%2F" distinct from "/", which decoding could blur.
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
    // With Unicode properties, \S also stops at white space outside ASCII, such as a no-break
    // space.
    static const QRegularExpression link(QStringLiteral("https://\\S+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    return link.match(text).captured();
}
