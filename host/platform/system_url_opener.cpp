/*
 * Hands a web address to the desktop; open() repeats the canOpen() test itself, so a refused
 * address never reaches QDesktopServices.
 */
#include "platform/system_url_opener.hpp"

#include <QDesktopServices>

bool SystemUrlOpener::canOpen(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool SystemUrlOpener::open(const QUrl& url) {
    return canOpen(url) && QDesktopServices::openUrl(url);
}
