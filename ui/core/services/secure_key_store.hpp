#pragma once
// The platform's store of secrets, one text value per key. Failures throw
// SecureStorageException.

#include <QCoroTask>
#include <QString>
#include <optional>

#include "core/errors/plain_exception.hpp"

class SecureStorageException : public PlainException {
public:
    using PlainException::PlainException;
};

class SecureKeyStore {
public:
    virtual ~SecureKeyStore() = default;

    // The stored text, or none when the item does not exist.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores value under key, replacing any earlier value.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removes the item; a missing item is no error.
    virtual QCoro::Task<> remove(QString key) = 0;
};
