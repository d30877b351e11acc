/*
 * Turns a network reply into one value with its status, body and error. With a cap, a readyRead
 * handler moves the bytes into a shared answer while the coroutine waits; what is still unread at
 * the end is joined behind them.
 */
#include "features/models/data/whole_answer.hpp"

#include <QCoro/QCoroNetworkReply>
#include <memory>

namespace {

// The reply may still be inside the signal that resumed its awaiter.
struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

}  // namespace

WholeAnswer finishedAnswer(QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        return WholeAnswer{.error = reply.error()};
    }
    return WholeAnswer{.status = status.toInt(), .body = reply.readAll(), .error = reply.error()};
}

QCoro::Task<WholeAnswer> wholeAnswer(QNetworkReply* reply, std::optional<qsizetype> maxBodyBytes) {
    std::unique_ptr<QNetworkReply, DeleteLater> owned(reply);
    auto answer = std::make_shared<WholeAnswer>();
    if (maxBodyBytes) {
        // Read as it arrives, so that a huge body is never held whole.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, answer, limit = *maxBodyBytes] {
            // One byte beyond the limit is asked for, so that an oversized body shows itself: with
            // a limit of 10 and 8 bytes held, up to 3 are read.
            answer->body += reply->read(limit + 1 - answer->body.size());
            if (answer->body.size() > limit) {
                answer->tooLarge = true;
                reply->abort();
            }
        });
    }
    co_await qCoro(reply).waitForFinished();
    if (answer->tooLarge) {
        co_return *answer;
    }
    WholeAnswer finished = finishedAnswer(*reply);
    if (finished.status) {
        // The handler has already taken the earlier bytes out of the reply.
        finished.body.prepend(answer->body);
        finished.tooLarge = maxBodyBytes && finished.body.size() > *maxBodyBytes;
    }
    co_return finished;
}
