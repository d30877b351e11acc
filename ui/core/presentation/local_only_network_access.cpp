/*
 * Decides by scheme alone whether a request may go ahead. The factory makes network managers that
 * apply this test as each request is created, before Qt picks a backend.
 */
#include "core/presentation/local_only_network_access.hpp"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {

class LocalOnlyNetworkAccess : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    // Get, post and the manager's other operations all come through here, so one check covers
    // them.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override {
        if (isLocalResource(request.url())) {
            return QNetworkAccessManager::createRequest(operation, request, data);
        }
        // A scheme no backend serves: the reply fails at once with
        // ProtocolUnknownError and nothing leaves the machine.
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QStringLiteral("refused:")));
        // The body is dropped too: the refused request gets no data device.
        return QNetworkAccessManager::createRequest(operation, refused, nullptr);
    }
};

}  // namespace

bool isLocalResource(const QUrl& url) {
    const QString scheme = url.scheme();
    // QUrl keeps schemes in lower case, so "FILE:" matches; a relative URL has an empty scheme and
    // does not.
    return scheme == u"qrc" || scheme == u"file" || scheme == u"data";
}

QNetworkAccessManager* LocalOnlyNetworkAccessFactory::create(QObject* parent) {
    return new LocalOnlyNetworkAccess(parent);
}
