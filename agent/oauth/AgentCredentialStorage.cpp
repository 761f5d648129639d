/*
 * Loads, saves and deletes credential records, either through a session keychain or in a
 * mutex-guarded map, and opens addresses in the desktop browser. In the keychain class a record
 * travels as encoded bytes: save encodes it before the write, and load passes what it finds to
 * read, which falls back to salvaging single members when the whole does not decode. Keychain
 * failures leave as storage errors, so callers handle one error type for the store. The in-memory
 * class answers at once and shares its map, write counter and failure switch under one lock.
 */
#include "agent/oauth/AgentCredentialStorage.h"

#include "agent/core/AgentLog.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/core/OrvaneCoding.h"

#include <QDesktopServices>
#include <QMutexLocker>

namespace orvane {

namespace {

using namespace Qt::Literals::StringLiterals;

// The parts of a damaged record worth keeping: each read by itself.
MCPAgentCredentials salvageCredentials(const QByteArray& data, const QString& environmentKey) {
    // Starts with only the key set, so each early exit below still returns a usable record. Only
    // endpoints and registration are filled in later; the other members stay empty even if the
    // damaged data held them.
    MCPAgentCredentials salvaged{environmentKey, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt,   std::nullopt, std::nullopt};
    try {
        const auto dom = JsonDom::parse(data);
        const JsonRef root(dom.get(), 0);
        const CodingPath top;
        if (!root.isObject())
            return salvaged;
        // An explicit JSON null counts as a missing member and is not decoded.
        if (const auto endpoints = root.member("endpoints"_L1); endpoints && !endpoints->isNull()) {
            try {
                salvaged.endpoints = decodeValue<MCPOAuthEndpoints>(*endpoints, top.key("endpoints"_L1));
            } catch (const DecodingError&) {
                // a damaged member is dropped by itself; the rest is still read
            }
        }
        if (const auto registration = root.member("registration"_L1);
            registration && !registration->isNull()) {
            try {
                salvaged.registration =
                    decodeValue<MCPClientRegistration>(*registration, top.key("registration"_L1));
            } catch (const DecodingError&) {
                // as above
            }
        }
    } catch (const DecodingError&) {
        // not JSON at all: only the environment key is left
    }
    return salvaged;
}

} // namespace

MCPAgentCredentials KeychainAgentCredentialStorage::read(const QByteArray& data,
                                                         const QString& environmentKey) {
    // Tries the strict decode first. A record with, say, sound endpoints but a damaged
    // registration fails here as a whole, then comes back from the salvage with its endpoints
    // alone.
    try {
        return OrvaneCoding::decode<MCPAgentCredentials>(data);
    } catch (const DecodingError&) {
        // Logs the key only, never the item's bytes, which hold credentials.
        qCWarning(AgentLog::storage()).noquote()
            << QStringLiteral("Agent credentials for %1 only partly readable").arg(environmentKey);
    }
    return salvageCredentials(data, environmentKey);
}

// The key is taken by value because the coroutine still needs it after the wait, when a caller's
// temporary could be gone.
QCoro::Task<std::optional<MCPAgentCredentials>> KeychainAgentCredentialStorage::load(QString environmentKey) {
    std::optional<QByteArray> data;
    try {
        data = co_await m_keychain->read(environmentKey);
    } catch (const KeychainFailure& failure) {
        throw MCPOAuthError::storage(failure.message());
    }
    // Nothing stored is the only case that gives no record. An item that exists gives one, if need
    // be with nothing but its key.
    if (!data)
        co_return std::nullopt;
    std::optional<MCPAgentCredentials> record = read(*data, environmentKey);
    co_return record;
}

QCoro::Task<void> KeychainAgentCredentialStorage::save(MCPAgentCredentials credentials,
                                                       QString environmentKey) {
    // Encoding stands outside the try, so only failures of the keychain write become storage
    // errors.
    QByteArray data = OrvaneCoding::encode(credentials);
    try {
        co_await m_keychain->write(std::move(data), environmentKey);
    } catch (const KeychainFailure& failure) {
        throw MCPOAuthError::storage(failure.message());
    }
}

QCoro::Task<void> KeychainAgentCredentialStorage::deleteItem(QString environmentKey) {
    try {
        co_await m_keychain->deleteItem(environmentKey);
    } catch (const KeychainFailure& failure) {
        throw MCPOAuthError::storage(failure.message());
    }
}

QCoro::Task<std::optional<MCPAgentCredentials>> InMemoryAgentCredentialStorage::load(QString environmentKey) {
    // item takes the lock itself; locking here as well would deadlock, since the mutex is not
    // recursive.
    co_return item(environmentKey);
}

QCoro::Task<void> InMemoryAgentCredentialStorage::save(MCPAgentCredentials credentials,
                                                       QString environmentKey) {
    {
        QMutexLocker lock(&m_mutex);
        // Checked before anything changes, so a refused save leaves both the old record and the
        // counter as they were.
        if (m_failWrites)
            throw MCPOAuthError::storage(QStringLiteral("write refused"));
        // Replaces a record already under this key. Two saves for one key leave one item and a
        // count of 2.
        m_items.insert(environmentKey, std::move(credentials));
        ++m_writes;
    }
    co_return;
}

QCoro::Task<void> InMemoryAgentCredentialStorage::deleteItem(QString environmentKey) {
    {
        QMutexLocker lock(&m_mutex);
        // Does nothing for an unknown key, and neither obeys the failure switch nor counts as a
        // write.
        m_items.remove(environmentKey);
    }
    co_return;
}

int InMemoryAgentCredentialStorage::writes() const {
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

bool InMemoryAgentCredentialStorage::failWrites() const {
    QMutexLocker lock(&m_mutex);
    return m_failWrites;
}

void InMemoryAgentCredentialStorage::setFailWrites(bool fail) {
    QMutexLocker lock(&m_mutex);
    m_failWrites = fail;
}

std::optional<MCPAgentCredentials> InMemoryAgentCredentialStorage::item(const QString& environmentKey) const {
    QMutexLocker lock(&m_mutex);
    const auto found = m_items.constFind(environmentKey);
    if (found == m_items.constEnd())
        return std::nullopt;
    // The copy is made while the lock is still held, so a later save cannot change what the caller
    // received.
    return *found;
}

QCoro::Task<bool> SystemBrowserOpener::open(QUrl url) {
    co_return QDesktopServices::openUrl(url);
}

} // namespace orvane
