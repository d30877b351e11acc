#pragma once
// The secure key store in memory, with switches that make reads or writes
// fail or keep them waiting (a keyring that prompts the user).

#include <QHash>
#include <QObject>

#include "core/services/secure_key_store.hpp"

// Signals the end of held operations.
class HeldReads : public QObject {
    Q_OBJECT
signals:
    void released();
};

class FakeSecureKeyStore : public SecureKeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Lets every read that holdReads kept waiting go on, in the order they began.
    void releaseHeldReads() { emit heldReads_.released(); }
    void releaseHeldWrites() { emit heldWrites_.released(); }

    QHash<QString, QString> items;
    bool failWrites = false;
    bool failReads = false;
    bool holdReads = false;
    bool holdWrites = false;
    int reads = 0;

private:
    HeldReads heldReads_;
    HeldReads heldWrites_;
};
