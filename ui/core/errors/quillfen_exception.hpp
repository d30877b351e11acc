#pragma once
// The base of the application's own exceptions: a message and optional details.

#include <QString>
#include <exception>
#include <optional>
#include <string>

class QuillfenException : public std::exception {
public:
    QuillfenException(QString message, std::optional<QString> details);

    const QString& message() const { return message_; }
    const std::optional<QString>& details() const { return details_; }

    // "QuillfenException: <message>\nDetails: <details or null>"
    QString toString() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::optional<QString> details_;
    std::string what_;
};
