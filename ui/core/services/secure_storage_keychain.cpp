/*
 * Turns keychain jobs into awaitable operations. Each one makes a job for its key, waits for the
 * finished signal, and then reads the error code and any text from that job. Codes that do not
 * count as success become a SecureStorageException carrying the job's own error text.
 */
#include "core/services/secure_storage_keychain.hpp"

#include <QCoroSignal>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

template <class Job>
std::unique_ptr<Job> makeJob(const QString& key) {
    auto job = std::make_unique<Job>(KeychainSecureKeyStore::serviceName);
    // The unique_ptr owns the job, and its error and text are read after it has finished; a job
    // that deleted itself would leave that pointer dangling.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job once the caller waits for it, so that a job that finishes
// at once is not missed.
QCoro::Task<> run(QKeychain::Job& job) {
    QTimer::singleShot(0, &job, &QKeychain::Job::start);
    co_await qCoro(&job, &QKeychain::Job::finished);
}

[[noreturn]] void raise(const QKeychain::Job& job) {
    throw SecureStorageException(QStringLiteral("Secure storage failed: ") + job.errorString());
}

}  // namespace

QCoro::Task<std::optional<QString>> KeychainSecureKeyStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    co_await run(*job);
    // Tested before the general error check, so that a key never stored gives none instead of an
    // exception.
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError) {
        raise(*job);
    }
    co_return job->textData();
}

QCoro::Task<> KeychainSecureKeyStore::write(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) {
        raise(*job);
    }
}

QCoro::Task<> KeychainSecureKeyStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(key);
    co_await run(*job);
    // EntryNotFound passes as success, so deleting the same key twice does not throw.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        raise(*job);
    }
}
