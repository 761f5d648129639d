#pragma once

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>

namespace orvane {

class SessionKeychain;

// The optional key of a model server, kept in the keyring per host and port (service
// "orvane.app.model-server"). An http and an https address of one host and port share a key.
namespace ModelServerKeyStore {

// "host:port" lower-cased, an IPv6 host in brackets; none for an address without a host.
std::optional<QString> account(const QUrl& server);

// Whether a key is stored; a keyring failure or data that is not UTF-8 counts as none.
QCoro::Task<bool> hasKey(std::shared_ptr<SessionKeychain> keychain, QUrl server);
// Stores the trimmed key, or removes the item when the trimmed key is empty. False when the
// address cannot own a key or the keyring refused.
QCoro::Task<bool> saveKey(std::shared_ptr<SessionKeychain> keychain, QString key, QUrl server);
// Removes the key; a failure is ignored.
QCoro::Task<void> removeKey(std::shared_ptr<SessionKeychain> keychain, QUrl server);

} // namespace ModelServerKeyStore

} // namespace orvane
