/*
 * Names a keyring item after a server's host and port, and reads, writes or deletes the key stored
 * under that name. Every operation goes through account() first and stops without touching the
 * keyring when it gives no name. Keyring failures are caught here, so callers see false or nothing
 * at all.
 */
#include "ai/models/ModelServerKeyStore.h"

#include "kit/session/Keychain.h"

namespace orvane::ModelServerKeyStore {

std::optional<QString> account(const QUrl& server) {
    QString host = server.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    while (host.startsWith(QLatin1Char('[')))
        host.remove(0, 1);
    while (host.endsWith(QLatin1Char(']')))
        host.chop(1);
    // The brackets keep the address apart from the port: "::1" with port 11434 becomes
    // "[::1]:11434".
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    if (server.port() != -1)
        host += QLatin1Char(':') + QString::number(server.port());
    return host;
}

QCoro::Task<bool> hasKey(std::shared_ptr<SessionKeychain> keychain, QUrl server) {
    const std::optional<QString> name = account(server);
    if (!name)
        co_return false;
    try {
        const std::optional<QByteArray> data = co_await keychain->read(*name);
        if (!data)
            co_return false;
        QString decoded = QString::fromUtf8(*data);
        // Bytes that are not UTF-8 decode to replacement characters, so encoding them again gives
        // different data.
        co_return decoded.toUtf8() == *data;
    } catch (const KeychainFailure&) {
        co_return false;
    }
}

QCoro::Task<bool> saveKey(std::shared_ptr<SessionKeychain> keychain, QString key, QUrl server) {
    const std::optional<QString> name = account(server);
    if (!name)
        co_return false;
    const QString trimmed = key.trimmed();
    try {
        if (trimmed.isEmpty())
            co_await keychain->deleteItem(*name);
        else {
            QByteArray bytes = trimmed.toUtf8();
            co_await keychain->write(std::move(bytes), *name);
        }
        co_return true;
    } catch (const KeychainFailure&) {
        co_return false;
    }
}

QCoro::Task<void> removeKey(std::shared_ptr<SessionKeychain> keychain, QUrl server) {
    const std::optional<QString> name = account(server);
    if (!name)
        co_return;
    try {
        co_await keychain->deleteItem(*name);
    } catch (const KeychainFailure&) {
        // nothing to tell: a key that stays is shown as stored
    }
}

} // namespace orvane::ModelServerKeyStore
