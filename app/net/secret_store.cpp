/*
 * Stores string secrets by key, either in a hash in memory or in the OS credential store through
 * QtKeychain jobs that all use one service name. The keychain store runs each job to its end
 * through run, then reads the job's error. Any error other than a missing entry sets
 * m_unavailable. Once that flag is set, reads and writes go only to the memory fallback for the
 * rest of the object's life, since nothing here clears it.
 */
#include "net/secret_store.h"

#include "base/async.h"

#include <qt6keychain/keychain.h>

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    // A stored empty string is returned as a value, so it stays distinct from an absent key's
    // nullopt.
    if (auto it = m_values.constFind(key); it != m_values.constEnd())
        co_return *it;
    co_return std::nullopt;
}

QCoro::Task<void> MemorySecretStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return;
}

namespace {

const QString kService = QStringLiteral("Velmora");

// Runs a keychain job to its end; the job deletes itself afterwards.
QCoro::Task<QKeychain::Job *> run(QKeychain::Job *job)
{
    async::Completion<bool> done;
    QObject::connect(job, &QKeychain::Job::finished,
                     [done](QKeychain::Job *) { done.complete(true); });
    job->start();
    co_await done;
    co_return job;
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    if (m_unavailable)
        co_return co_await m_fallback.read(key);
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    co_await run(job);
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    // A missing entry is a normal answer, so the keychain stays in use.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    m_unavailable = true; // no credential store answers: memory for this run
    co_return co_await m_fallback.read(key);
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value)
{
    if (!m_unavailable) {
        auto *job = new QKeychain::WritePasswordJob(kService);
        job->setKey(key);
        job->setTextData(value);
        co_await run(job);
        if (job->error() == QKeychain::NoError)
            co_return;
        // The write falls through to memory, so a later read of this key, which now goes to the
        // fallback, still finds the value.
        m_unavailable = true;
    }
    co_await m_fallback.write(key, value);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    // The fallback is cleared first and in every case, so a value kept in memory after an earlier
    // failure is dropped too.
    co_await m_fallback.remove(key);
    if (m_unavailable)
        co_return;
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    co_await run(job);
    // Deleting a key that is not there counts as success.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        m_unavailable = true;
}
