#pragma once
// The requests an owner has sent and still waits for. When the owner goes,
// they are aborted, so that a server that never answers holds nothing, and
// whoever awaits them sees no answer. The abort runs on the next turn of the
// event loop: an awaiter must not resume inside the owner's destructor.

#include <QList>
#include <QNetworkReply>
#include <QPointer>

class RequestsInFlight {
public:
    RequestsInFlight() = default;
    ~RequestsInFlight();
    RequestsInFlight(const RequestsInFlight&) = delete;
    RequestsInFlight& operator=(const RequestsInFlight&) = delete;

    // Keeps reply until it is gone; returns it.
    QNetworkReply* track(QNetworkReply* reply);

private:
    QList<QPointer<QNetworkReply>> replies_;
};
