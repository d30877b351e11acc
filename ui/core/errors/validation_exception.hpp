#pragma once
// Raised when a value handed to the application does not hold together.

#include "core/errors/quillfen_exception.hpp"

class ValidationException : public QuillfenException {
public:
    using QuillfenException::QuillfenException;

    static ValidationException required(const QString& field);
    // max is text so that an open upper bound can read "positive".
    static ValidationException outOfRange(const QString& field, const QString& value, const QString& min,
                                          const QString& max);
    static ValidationException invalidFormat();
};
