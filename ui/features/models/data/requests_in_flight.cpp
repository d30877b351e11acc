/*
 * Remembers replies through QPointers, which turn null when a reply is deleted, and clears the
 * null ones at each track() so that finished requests do not pile up.
 */
#include "features/models/data/requests_in_flight.hpp"

RequestsInFlight::~RequestsInFlight() {
    for (const QPointer<QNetworkReply>& reply : replies_) {
        if (reply) {
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    }
}

QNetworkReply* RequestsInFlight::track(QNetworkReply* reply) {
    replies_.removeIf([](const QPointer<QNetworkReply>& tracked) { return tracked.isNull(); });
    replies_.append(reply);
    return reply;
}
