#include "features/models/data/whole_answer.hpp"

#include <QCoro/QCoroNetworkReply>
#include <memory>

namespace {

// The reply may still be inside the signal that resumed its awaiter.
struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

}  // namespace

QCoro::Task<WholeAnswer> wholeAnswer(QNetworkReply* reply) {
    std::unique_ptr<QNetworkReply, DeleteLater> owned(reply);
    co_await qCoro(reply).waitForFinished();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        co_return WholeAnswer{};
    }
    co_return WholeAnswer{status.toInt(), reply->readAll()};
}
