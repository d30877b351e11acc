/*
 * Gives each network error a short text and tells failures of the connection from the rest by
 * their place in Qt's enumeration.
 */
#include "features/models/data/http_client_exception.hpp"

#include <QMetaEnum>

namespace {

QString describe(QNetworkReply::NetworkError code) {
    switch (code) {
        case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Connection refused");
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("Connection closed before the full response was received");
        case QNetworkReply::HostNotFoundError: return QStringLiteral("Host not found");
        case QNetworkReply::TimeoutError: return QStringLiteral("Connection timed out");
        case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("TLS handshake failed");
        default:
            // ProxyNotFoundError, for example, gives "Network request failed
            // (ProxyNotFoundError)".
            return QStringLiteral("Network request failed (") +
                   QLatin1String(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code)) +
                   QLatin1Char(')');
    }
}

}  // namespace

// what_ is built from toString(), which reads message_, so message_ must stay declared before it.
HttpClientException::HttpClientException(QNetworkReply::NetworkError code, bool responseStarted)
    : code_(code), responseStarted_(responseStarted), message_(describe(code)), what_(toString().toStdString()) {}

bool HttpClientException::isSocketError() const {
    // Qt numbers connection errors below the proxy errors, which start at 101:
    // ConnectionRefusedError (1) counts, ContentNotFoundError (203) does not. TimeoutError (4)
    // lies in the range and is taken out by hand.
    return code_ > QNetworkReply::NoError && code_ < QNetworkReply::ProxyConnectionRefusedError && !isTimeout();
}
