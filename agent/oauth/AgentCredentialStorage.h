#pragma once

#include "agent/oauth/MCPOAuthRecords.h"
#include "kit/session/Keychain.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QUrl>

namespace orvane {

// Where the agent keeps one credentials record per server environment, keyed by the
// environment's id. Failures are MCPOAuthError's storage case.
class AgentCredentialStorage {
public:
    virtual ~AgentCredentialStorage() = default;
    virtual QCoro::Task<std::optional<MCPAgentCredentials>> load(QString environmentKey) = 0;
    virtual QCoro::Task<void> save(MCPAgentCredentials credentials, QString environmentKey) = 0;
    // Succeeds when nothing is stored.
    virtual QCoro::Task<void> deleteItem(QString environmentKey) = 0;
};

// One keyring item per environment (service "orvane.app.agent", account the environment
// key) holding the record's JSON. An item that no longer reads whole gives back its endpoints
// and registration, so the agent signs in again without registering anew.
class KeychainAgentCredentialStorage : public AgentCredentialStorage {
public:
    static inline const QString service = Keychain::agentService;

    explicit KeychainAgentCredentialStorage(std::shared_ptr<SessionKeychain> keychain)
        : m_keychain(std::move(keychain)) {}

    QCoro::Task<std::optional<MCPAgentCredentials>> load(QString environmentKey) override;
    QCoro::Task<void> save(MCPAgentCredentials credentials, QString environmentKey) override;
    QCoro::Task<void> deleteItem(QString environmentKey) override;

    // What an item's bytes give for `environmentKey`: the whole record, or what could be
    // salvaged from it (none only for no bytes at all).
    static MCPAgentCredentials read(const QByteArray& data, const QString& environmentKey);

private:
    std::shared_ptr<SessionKeychain> m_keychain;
};

// Records in process memory only; for tests and the demo.
class InMemoryAgentCredentialStorage : public AgentCredentialStorage {
public:
    explicit InMemoryAgentCredentialStorage(QMap<QString, MCPAgentCredentials> items = {})
        : m_items(std::move(items)) {}

    QCoro::Task<std::optional<MCPAgentCredentials>> load(QString environmentKey) override;
    // Fails with the storage case ("write refused") while failWrites is set.
    QCoro::Task<void> save(MCPAgentCredentials credentials, QString environmentKey) override;
    QCoro::Task<void> deleteItem(QString environmentKey) override;

    int writes() const;
    bool failWrites() const;
    void setFailWrites(bool fail);
    std::optional<MCPAgentCredentials> item(const QString& environmentKey) const;

private:
    mutable QMutex m_mutex;
    QMap<QString, MCPAgentCredentials> m_items;
    int m_writes = 0;
    bool m_failWrites = false;
};

// Opens the consent page in the person's browser.
class AgentBrowserOpener {
public:
    virtual ~AgentBrowserOpener() = default;
    // Whether the system took the address.
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

// The desktop's default handler for the address's scheme.
class SystemBrowserOpener : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl url) override;
};

} // namespace orvane
