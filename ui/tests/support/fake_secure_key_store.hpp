#pragma once
// The secure key store in memory, with switches that make reads or writes fail.

#include <QHash>

#include "core/services/secure_key_store.hpp"

class FakeSecureKeyStore : public SecureKeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QHash<QString, QString> items;
    bool failWrites = false;
    bool failReads = false;
    int reads = 0;
};
