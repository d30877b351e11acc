#pragma once
// The answer to a request that is read whole (a key check, the model list).

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkReply>
#include <optional>

struct WholeAnswer {
    std::optional<int> status;  // absent: no answer at all (no connection, a time-out, a cancelled request)
    QByteArray body;
    bool tooLarge = false;      // the body grew past the cap and the request was ended
    // Why there is no answer; with status 200, why the body broke off (an
    // error status has an error of its own here).
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// The answer of a reply that has finished, as it stands.
WholeAnswer finishedAnswer(QNetworkReply& reply);

// Waits until reply has finished and takes its answer; the reply is deleted
// afterwards, never inside its own signals. With maxBodyBytes, a body that
// grows past it ends the request as soon as it does.
QCoro::Task<WholeAnswer> wholeAnswer(QNetworkReply* reply, std::optional<qsizetype> maxBodyBytes = std::nullopt);
