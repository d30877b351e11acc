#pragma once
// The answer to a request that is read whole (a key check, the model list).

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkReply>
#include <optional>

struct WholeAnswer {
    std::optional<int> status;  // absent: no answer at all (no connection, a time-out, a cancelled request)
    QByteArray body;
};

// Waits until reply has finished and takes its answer; the reply is deleted
// afterwards.
QCoro::Task<WholeAnswer> wholeAnswer(QNetworkReply* reply);
