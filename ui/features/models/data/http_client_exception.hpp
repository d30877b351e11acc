#pragma once
// A request that failed below HTTP (no connection, a connection lost, a
// time-out). Its text names the failure only: the request's address, which
// may carry a query, is never part of it.

#include <QNetworkReply>
#include <QString>
#include <exception>
#include <string>

class HttpClientException : public std::exception {
public:
    // responseStarted: the failure came after the status line had arrived.
    HttpClientException(QNetworkReply::NetworkError code, bool responseStarted);

    QNetworkReply::NetworkError code() const { return code_; }
    bool responseStarted() const { return responseStarted_; }
    // A failure of the connection itself (not a time-out).
    bool isSocketError() const;
    bool isTimeout() const { return code_ == QNetworkReply::TimeoutError; }

    const QString& message() const { return message_; }
    QString toString() const { return QStringLiteral("ClientException: ") + message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QNetworkReply::NetworkError code_;
    bool responseStarted_;
    QString message_;
    std::string what_;
};
