#pragma once

#include <exception>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QLoggingCategory>
#include <QString>

namespace orvane {

Q_DECLARE_LOGGING_CATEGORY(keychainLog) // "orvane.app.keychain"

// A keyring operation that did not succeed. Codes follow the platform keychain's status
// codes, so callers tell a locked keyring (-25308) from a lasting failure.
class KeychainFailure : public std::exception {
public:
    enum class Kind { status, badData };
    static constexpr qint32 interactionNotAllowedCode = -25308;
    static constexpr qint32 itemNotFoundCode = -25300;
    static constexpr qint32 notAvailableCode = -25291;
    static constexpr qint32 decodeCode = -26275;

    static KeychainFailure status(qint32 code, QString systemMessage = {});
    static KeychainFailure badData();
    // The keyring module of this installation could not be loaded, for `reason` (which names
    // its file).
    static KeychainFailure moduleUnavailable(const QString& reason);

    Kind kind() const { return m_kind; }
    qint32 osStatus() const { return m_kind == Kind::badData ? decodeCode : m_code; }
    bool isInteractionNotAllowed() const {
        return m_kind == Kind::status && m_code == interactionNotAllowedCode;
    }
    // Whether this installation lacks its keyring module, rather than the desktop its keyring.
    bool isModuleUnavailable() const { return m_moduleUnavailable; }
    // The sentence for the person; the keyring's own text when it gave one.
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const KeychainFailure& a, const KeychainFailure& b) {
        return a.m_kind == b.m_kind && a.m_code == b.m_code;
    }

private:
    KeychainFailure(Kind kind, qint32 code, QString systemMessage);
    Kind m_kind;
    qint32 m_code;
    QString m_systemMessage;
    bool m_moduleUnavailable = false;
    QByteArray m_what;
};

// One opaque block of bytes per account, under a service. Operations throw only
// KeychainFailure.
class SessionKeychain {
public:
    virtual ~SessionKeychain() = default;
    // None when no item exists.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString account) = 0;
    virtual QCoro::Task<void> write(QByteArray data, QString account) = 0;
    // Succeeds when no item exists.
    virtual QCoro::Task<void> deleteItem(QString account) = 0;
};

// The system keyring (Secret Service on Linux) through QtKeychain. Secrets never fall back
// to a plain file when no keyring is available.
class Keychain : public SessionKeychain {
public:
    static inline const QString sessionService = QStringLiteral("orvane.app.session");
    static inline const QString agentService = QStringLiteral("orvane.app.agent");
    static inline const QString modelServerService = QStringLiteral("orvane.app.model-server");

    explicit Keychain(QString service = sessionService)
        : m_service(std::move(service)) {}
    const QString& service() const { return m_service; }

    QCoro::Task<std::optional<QByteArray>> read(QString account) override;
    QCoro::Task<void> write(QByteArray data, QString account) override;
    QCoro::Task<void> deleteItem(QString account) override;

private:
    QString m_service;
};

} // namespace orvane
