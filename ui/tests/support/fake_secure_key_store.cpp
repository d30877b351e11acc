/*
 * Keeps the keys in a hash; reads and writes check their fail switch at the start, and their hold
 * switch makes them wait for a signal before they touch the hash.
 */
#include "fake_secure_key_store.hpp"

#include <QCoro/QCoroSignal>

QCoro::Task<std::optional<QString>> FakeSecureKeyStore::read(QString key) {
    ++reads;
    if (failReads) {
        throw SecureStorageException(QStringLiteral("the keyring is not available"));
    }
    if (holdReads) {
        co_await qCoro(&heldReads_, &HeldReads::released);
    }
    // Looked up after the wait, so a held read returns what is stored when it is released.
    const auto found = items.constFind(key);
    co_return found == items.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> FakeSecureKeyStore::write(QString key, QString value) {
    if (failWrites) {
        throw SecureStorageException(QStringLiteral("the keyring is locked"));
    }
    if (holdWrites) {
        co_await qCoro(&heldWrites_, &HeldReads::released);
    }
    items.insert(key, value);
    co_return;
}

QCoro::Task<> FakeSecureKeyStore::remove(QString key) {
    // Neither fails nor waits, whatever the switches say.
    items.remove(key);
    co_return;
}
