#pragma once

// Sign-in on the device (Sign in with Apple, passkeys): the one failure type, the requests and
// credentials exchanged with the platform's authorization service, and the performer that
// turns one request into one awaited call.

#include <exception>
#include <memory>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <variant>

namespace orvane {

class AuthorizationFailure : public std::exception {
public:
    enum class Kind { unavailable, failed, cancelled };

    static AuthorizationFailure unavailable(QString message) {
        return {Kind::unavailable, std::move(message)};
    }
    static AuthorizationFailure failed(QString message) { return {Kind::failed, std::move(message)}; }
    static AuthorizationFailure cancelled() { return {Kind::cancelled, {}}; }

    // Any error as an AuthorizationFailure; one already is comes back unchanged.
    static AuthorizationFailure from(std::exception_ptr error);

    Kind kind() const { return m_kind; }
    // The sentence shown to the person; empty for `cancelled`, which shows nothing.
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }
    friend bool operator==(const AuthorizationFailure& a, const AuthorizationFailure& b) {
        return a.m_kind == b.m_kind && a.m_message == b.m_message;
    }
    friend size_t qHash(const AuthorizationFailure& failure, size_t seed = 0) {
        return qHashMulti(seed, static_cast<int>(failure.m_kind), failure.m_message);
    }

private:
    AuthorizationFailure(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message))
        , m_what(m_message.toUtf8()) {}
    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};

// An error of the platform's authorization service: its numbered code (1000 to 1010) and the
// platform's own description.
class PlatformAuthorizationError : public std::exception {
public:
    enum Code {
        unknown = 1000,
        canceled = 1001,
        invalidResponse = 1002,
        notHandled = 1003,
        failed = 1004,
        notInteractive = 1005,
        matchedExcludedCredential = 1006,
        deviceNotConfiguredForPasskeyCreation = 1010,
    };
    PlatformAuthorizationError(int code, QString localizedDescription)
        : m_code(code)
        , m_description(std::move(localizedDescription))
        , m_what(m_description.toUtf8()) {}
    int code() const { return m_code; }
    const QString& localizedDescription() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_code;
    QString m_description;
    QByteArray m_what;
};

enum class AppleIDScope { fullName, email };
enum class UserVerificationPreference { preferred, required, discouraged };

struct AppleIDRequest {
    QList<AppleIDScope> scopes;
    QString nonce; // the digest of the raw nonce
    friend bool operator==(const AppleIDRequest&, const AppleIDRequest&) = default;
};

struct PasskeyRegistrationRequest {
    QString relyingPartyID;
    QByteArray challenge;
    QString name;
    QByteArray userID;
    UserVerificationPreference userVerification = UserVerificationPreference::preferred;
    QList<QByteArray> excludedCredentials;
    friend bool operator==(const PasskeyRegistrationRequest&, const PasskeyRegistrationRequest&) = default;
};

struct PasskeyAssertionRequest {
    QString relyingPartyID;
    QByteArray challenge;
    UserVerificationPreference userVerification = UserVerificationPreference::preferred;
    QList<QByteArray> allowedCredentials;
    friend bool operator==(const PasskeyAssertionRequest&, const PasskeyAssertionRequest&) = default;
};

using AuthorizationRequest =
    std::variant<AppleIDRequest, PasskeyRegistrationRequest, PasskeyAssertionRequest>;

struct AppleIDNameComponents {
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

struct AppleIDCredential {
    std::optional<QByteArray> identityToken;
    QString user;
    std::optional<QString> email;
    std::optional<AppleIDNameComponents> fullName;
};

struct PasskeyRegistrationCredential {
    QByteArray credentialID;
    QByteArray rawClientDataJSON;
    std::optional<QByteArray> rawAttestationObject;
};

struct PasskeyAssertionCredential {
    QByteArray credentialID;
    QByteArray rawClientDataJSON;
    QByteArray rawAuthenticatorData;
    QByteArray signature;
    std::optional<QByteArray> userID;
};

// A credential of a kind no coordinator asked for.
struct OtherCredential {};

using AuthorizationCredential = std::variant<OtherCredential, AppleIDCredential,
                                             PasskeyRegistrationCredential, PasskeyAssertionCredential>;

enum class AppleCredentialState { authorized, revoked, notFound, transferred, unknown };

// Receives the outcome of the request an AuthorizationController runs.
class AuthorizationControllerDelegate {
public:
    virtual ~AuthorizationControllerDelegate() = default;
    virtual void didCompleteWithAuthorization(AuthorizationCredential credential) = 0;
    virtual void didCompleteWithError(std::exception_ptr error) = 0;
};

// The platform's authorization service: runs one request at a time, presents its own sheet
// and reports to the delegate once.
class AuthorizationController {
public:
    virtual ~AuthorizationController() = default;
    virtual void performRequest(AuthorizationRequest request, bool preferImmediatelyAvailable,
                                AuthorizationControllerDelegate* delegate) = 0;
    virtual void cancel() = 0;
    // The state of an Apple user identifier; `unknown` when it cannot be told.
    virtual QCoro::Task<AppleCredentialState> appleCredentialState(QString userID) = 0;
};

// Linux has no authorization service for Sign in with Apple or passkeys: every request ends,
// on the next turn of the event loop, as "not handled".
class UnavailableAuthorizationController : public AuthorizationController {
public:
    void performRequest(AuthorizationRequest request, bool preferImmediatelyAvailable,
                        AuthorizationControllerDelegate* delegate) override;
    void cancel() override;
    QCoro::Task<AppleCredentialState> appleCredentialState(QString userID) override;

private:
    std::shared_ptr<quint64> m_request = std::make_shared<quint64>(0);
};

// One request at a time: a new request or cancel() ends the running one with `cancelled`.
// Throws AuthorizationFailure and nothing else. Main thread only.
class AuthorizationPerformer : public QObject, public AuthorizationControllerDelegate {
    Q_OBJECT
public:
    explicit AuthorizationPerformer(std::shared_ptr<AuthorizationController> controller = {},
                                    QObject* parent = nullptr);
    ~AuthorizationPerformer() override;

    QCoro::Task<AuthorizationCredential> perform(AuthorizationRequest request,
                                                 bool preferImmediatelyAvailable);
    void cancel();
    bool isRunning() const { return m_controllerRunning; }
    bool hasWaitingCaller() const { return m_waiting; }
    AuthorizationController& controller() const { return *m_controller; }

    void didCompleteWithAuthorization(AuthorizationCredential credential) override;
    void didCompleteWithError(std::exception_ptr error) override;

Q_SIGNALS:
    void settled(quint64 attempt);

private:
    using Outcome = std::variant<AuthorizationCredential, AuthorizationFailure>;
    void settle(Outcome outcome);

    std::shared_ptr<AuthorizationController> m_controller;
    quint64 m_attempt = 0;
    bool m_controllerRunning = false;
    bool m_waiting = false;
    QHash<quint64, std::shared_ptr<Outcome>> m_outcomes;
};

} // namespace orvane
