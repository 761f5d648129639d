/*
 * Stores session bytes in the system keyring by turning its callback interface into coroutines.
 * Each Keychain operation goes through run(), which loads the keyring module and waits for its
 * outcome; statusCode() then maps the outcome's error to a number, where 0 means success. Missing
 * entries are absorbed by read and delete, and other errors are thrown as KeychainFailure.
 */
#include "kit/session/Keychain.h"

#include "api/core/SharedOutcome.h"
#include "platform/BackendModule.h"
#include "platform/KeyringModule.h"

#include <optional>
#include <utility>

namespace orvane {

Q_LOGGING_CATEGORY(keychainLog, "orvane.app.keychain")

namespace {

// The keyring's errors in the keychain's status vocabulary.
qint32 statusCode(KeyringModule::Error error) {
    using Error = KeyringModule::Error;
    switch (error) {
    case Error::none:
        return 0;
    case Error::entryNotFound:
        return KeychainFailure::itemNotFoundCode;
    // Both refusals share one code, so isInteractionNotAllowed() holds for either.
    case Error::accessDenied:
    case Error::accessDeniedByUser:
        return KeychainFailure::interactionNotAllowedCode;
    case Error::noBackendAvailable:
        return KeychainFailure::notAvailableCode;
    case Error::couldNotDeleteEntry:
        return -25244; // the item could not be removed
    case Error::notImplemented:
        return -4; // unimplemented
    case Error::other:
        break;
    }
    return -25293; // the keyring refused the operation
}

// The parameters are references and the default data is a temporary, so callers await the task in
// the same expression that creates it.
QCoro::Task<KeyringModule::Outcome> run(KeyringModule::Operation operation, const QString& service,
                                        const QString& account, const QByteArray& data = {}) {
    QString unavailable;
    KeyringModule* keyring = BackendModule::load<KeyringModule>(QStringLiteral("keyring"), &unavailable);
    if (!keyring)
        throw KeychainFailure::moduleUnavailable(unavailable);
    SharedOutcome<KeyringModule::Outcome> finished;
    // The callback holds its own copy of the shared outcome, through which its result reaches the
    // coroutine waiting below.
    keyring->start(operation, service, account, data, [finished](KeyringModule::Outcome outcome) mutable {
        finished.setValue(std::move(outcome));
    });
    KeyringModule::Outcome outcome = co_await finished;
    co_return outcome;
}

} // namespace

// m_what is built by calling message(), which reads the other members, so it must stay declared
// after kind, code and system message.
KeychainFailure::KeychainFailure(Kind kind, qint32 code, QString systemMessage)
    : m_kind(kind)
    , m_code(code)
    , m_systemMessage(std::move(systemMessage))
    , m_what(message().toUtf8()) {}

KeychainFailure KeychainFailure::status(qint32 code, QString systemMessage) {
    return KeychainFailure(Kind::status, code, std::move(systemMessage));
}

KeychainFailure KeychainFailure::moduleUnavailable(const QString& reason) {
    KeychainFailure failure(Kind::status, notAvailableCode,
                            QStringLiteral("The keyring could not be reached: %1.").arg(reason));
    // Code and kind match those of a desktop without a keyring, and operator== compares only
    // these, so this flag alone tells the two apart.
    failure.m_moduleUnavailable = true;
    return failure;
}

KeychainFailure KeychainFailure::badData() {
    return KeychainFailure(Kind::badData, decodeCode, QString());
}

QString KeychainFailure::message() const {
    // Kind is tested first, then the keyring's own text, and only then the code: status(-4)
    // without text reads "OSStatus -4".
    if (m_kind == Kind::badData)
        return QStringLiteral("The stored session could not be read.");
    if (!m_systemMessage.isEmpty())
        return m_systemMessage;
    switch (m_code) {
    case interactionNotAllowedCode:
        return QStringLiteral("The keyring is locked or refused access.");
    case notAvailableCode:
        return QStringLiteral("No keyring service is available.");
    default:
        return QStringLiteral("OSStatus %1").arg(m_code);
    }
}

QCoro::Task<std::optional<QByteArray>> Keychain::read(QString account) {
    const KeyringModule::Outcome outcome = co_await run(KeyringModule::Operation::read, m_service, account);
    const auto code = statusCode(outcome.error);
    // Must precede the general test, since the not-found code is nonzero too and would be thrown.
    // An empty optional thus means no entry, distinct from an entry holding empty bytes.
    if (code == KeychainFailure::itemNotFoundCode)
        co_return std::nullopt;
    if (code != 0)
        throw KeychainFailure::status(code, outcome.errorString);
    std::optional<QByteArray> data = outcome.data;
    co_return data;
}

QCoro::Task<void> Keychain::write(QByteArray data, QString account) {
    const KeyringModule::Outcome outcome =
        co_await run(KeyringModule::Operation::write, m_service, account, data);
    // Unlike read and delete, a write makes no exception for the not-found code: any nonzero code
    // throws.
    if (const auto code = statusCode(outcome.error); code != 0)
        throw KeychainFailure::status(code, outcome.errorString);
}

QCoro::Task<void> Keychain::deleteItem(QString account) {
    const KeyringModule::Outcome outcome = co_await run(KeyringModule::Operation::remove, m_service, account);
    const auto code = statusCode(outcome.error);
    // Tolerating the not-found code makes deletion repeatable: a second call for the same account
    // finds nothing and still succeeds.
    if (code != 0 && code != KeychainFailure::itemNotFoundCode)
        throw KeychainFailure::status(code, outcome.errorString);
}

} // namespace orvane
