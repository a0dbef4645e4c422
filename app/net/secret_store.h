#pragma once
// Where the sign-in token lives between runs. The default store is the OS credential store
// (QtKeychain); when that does not answer, the token is kept in memory for this run only.

#include <QHash>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// Kept in memory only; used by tests and as the fallback when no credential store answers.
class MemorySecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    bool contains(const QString &key) const { return m_values.contains(key); }

private:
    QHash<QString, QString> m_values;
};

// The OS credential store through QtKeychain, falling back to memory when it fails.
class KeychainSecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    bool m_unavailable = false;
    MemorySecretStore m_fallback;
};
