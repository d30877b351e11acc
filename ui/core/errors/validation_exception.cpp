/*
 * Words validation failures as a fixed message plus details; the factories check nothing
 * themselves, so callers test the value first and throw what is returned.
 */
#include "core/errors/validation_exception.hpp"

ValidationException ValidationException::required(const QString& field) {
    return ValidationException(QStringLiteral("Required field missing"), field + QStringLiteral(" cannot be empty"));
}

// Limits arrive already formatted: ("temperature", "3", "0", "2") gives "temperature value 3 must
// be between 0 and 2".
ValidationException ValidationException::outOfRange(const QString& field, const QString& value, const QString& min,
                                                     const QString& max) {
    return ValidationException(QStringLiteral("Value out of range"),
                               field + QStringLiteral(" value ") + value + QStringLiteral(" must be between ") + min +
                                   QStringLiteral(" and ") + max);
}

ValidationException ValidationException::invalidFormat() {
    return ValidationException(QStringLiteral("Invalid format"),
                               QStringLiteral("baseUrl must be a valid HTTP or HTTPS URL"));
}
