#pragma once
// An error that carries only a message, for failures that are not the
// application's own exception types (a hosted service's error answer, a
// missing key). Its text form is "Exception: " followed by the message.

#include <QString>
#include <exception>
#include <string>

class PlainException : public std::exception {
public:
    explicit PlainException(QString message) : message_(std::move(message)), what_(toString().toStdString()) {}

    const QString& message() const { return message_; }
    QString toString() const { return QStringLiteral("Exception: ") + message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};
