#pragma once
// The secure key store on the system keyring (the Secret Service on Linux).
// Every item lives under one fixed service name; there is no plain-text
// fallback: without a keyring every operation fails.

#include "core/services/secure_key_store.hpp"

class KeychainSecureKeyStore : public SecureKeyStore {
public:
    // The name under which the application's items are kept.
    static inline const QString serviceName = QStringLiteral("Brevantis");

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
};
