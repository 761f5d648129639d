#pragma once

// What the keyring module (backends/keyring) does with the desktop's keyring through QtKeychain,
// so that only the module links QtKeychain. The keychain's status vocabulary stays with Keychain.

#include <functional>
#include <QByteArray>
#include <QObject>
#include <QString>

namespace orvane {

class KeyringModule {
public:
    enum class Operation { read, write, remove };
    // QtKeychain's errors.
    enum class Error {
        none,
        entryNotFound,
        couldNotDeleteEntry,
        accessDeniedByUser,
        accessDenied,
        noBackendAvailable,
        notImplemented,
        other
    };
    struct Outcome {
        Error error = Error::none;
        QString errorString; // the keyring's own words for an error
        QByteArray data;     // what a read found
    };

    virtual ~KeyringModule() = default;

    // Starts `operation` on the item `account` of `service` (`data` is what a write stores);
    // `done` is called once, on the calling thread, when it has ended. A secret never falls back
    // to a plain file when no keyring is available.
    virtual void start(Operation operation, const QString& service, const QString& account,
                       const QByteArray& data, std::function<void(Outcome)> done) = 0;
};

} // namespace orvane

#define ORVANE_KEYRING_MODULE_IID "app.orvane.KeyringModule/1"
Q_DECLARE_INTERFACE(orvane::KeyringModule, ORVANE_KEYRING_MODULE_IID)
