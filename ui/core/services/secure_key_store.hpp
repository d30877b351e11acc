#pragma once
// The platform's store of secrets, one text value per key. Failures throw
// SecureStorageException.

#include <QCoroTask>
#include <QString>
#include <optional>

#include "core/errors/plain_exception.hpp"
#include "core/platform/platform_registry.hpp"

class SecureStorageException : public PlainException {
public:
    using PlainException::PlainException;
};

class SecureKeyStore : public PlatformService {
public:
    static inline const QString registrationName = QStringLiteral("brevantis.secure_storage");

    // The stored text, or none when the item does not exist.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores value under key, replacing any earlier value.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removes the item; a missing item is no error.
    virtual QCoro::Task<> remove(QString key) = 0;
};
