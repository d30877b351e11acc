#include "core/errors/quillfen_exception.hpp"

// toString() reads message_ and details_, so what_ must stay declared after them in the class:
// members initialise in declaration order.
QuillfenException::QuillfenException(QString message, std::optional<QString> details)
    : message_(std::move(message)), details_(std::move(details)), what_(toString().toStdString()) {}

QString QuillfenException::toString() const {
    return QStringLiteral("QuillfenException: ") + message_ + QStringLiteral("\nDetails: ") +
           details_.value_or(QStringLiteral("null"));
}
