#pragma once

#include "api/auth/SessionRecords.h"
#include "api/core/ServerEnvironment.h"
#include "kit/session/PendingSignIn.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <variant>

namespace orvane {

// A signed-in identity: the token, its expiry, the person and workspace the service last
// reported, and the server the token belongs to.
struct Session {
    QString token;
    QDateTime expiresAt;
    std::optional<SessionUser> user;
    std::optional<QString> workspaceId;
    ServerEnvironment environment;

    // The offline demo session carries this fixed token; it is never checked with or
    // ended on the service.
    static inline const QString demoToken = QStringLiteral("demo");
    bool isDemo() const { return token == demoToken; }

    friend bool operator==(const Session&, const Session&) = default;
};

// Why nobody is signed in, with the sentence the sign-in screen shows.
struct SignOutReason {
    enum class Kind { userRequested, sessionRevoked, accountSuspended, keychainUnavailable, failed };
    Kind kind = Kind::userRequested;
    QString text; // the payload of accountSuspended and failed; why, for keychainUnavailable

    static SignOutReason userRequested() { return {Kind::userRequested, {}}; }
    static SignOutReason sessionRevoked() { return {Kind::sessionRevoked, {}}; }
    static SignOutReason accountSuspended(QString message) {
        return {Kind::accountSuspended, std::move(message)};
    }
    // `why` is said only where the person can act on it (a module missing from the installation).
    static SignOutReason keychainUnavailable(QString why = {}) {
        return {Kind::keychainUnavailable, std::move(why)};
    }
    static SignOutReason failed(QString message) { return {Kind::failed, std::move(message)}; }

    std::optional<QString> message() const;
    friend bool operator==(const SignOutReason&, const SignOutReason&) = default;
};

// Why a signed-in account cannot use the application yet.
enum class Gate { onboardingRequired, emailUnverified, noWorkspace, stagingAccessDenied };
QString gateMessage(Gate gate);

// Where the sign-in stands. Only the session store changes it.
struct SessionState {
    struct Restoring {
        friend bool operator==(const Restoring&, const Restoring&) = default;
    };
    struct SignedOut {
        std::optional<SignOutReason> reason; // none: a quiet sign-out
        friend bool operator==(const SignedOut&, const SignedOut&) = default;
    };
    struct SigningIn {
        PendingSignIn pending;
        friend bool operator==(const SigningIn&, const SigningIn&) = default;
    };
    struct Exchanging {
        friend bool operator==(const Exchanging&, const Exchanging&) = default;
    };
    struct SignedIn {
        Session session;
        friend bool operator==(const SignedIn&, const SignedIn&) = default;
    };
    struct Gated {
        Gate gate;
        Session session;
        friend bool operator==(const Gated&, const Gated&) = default;
    };

    std::variant<Restoring, SignedOut, SigningIn, Exchanging, SignedIn, Gated> value;

    static SessionState restoring() { return {Restoring{}}; }
    static SessionState signedOut(std::optional<SignOutReason> reason = std::nullopt) {
        return {SignedOut{reason}};
    }
    static SessionState signingIn(PendingSignIn pending) { return {SigningIn{std::move(pending)}}; }
    static SessionState exchanging() { return {Exchanging{}}; }
    static SessionState signedIn(Session session) { return {SignedIn{std::move(session)}}; }
    static SessionState gated(Gate gate, Session session) { return {Gated{gate, std::move(session)}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* get() const {
        return std::get_if<Case>(&value);
    }

    // The session of signedIn or gated.
    std::optional<Session> session() const;
    bool isSignedIn() const { return is<SignedIn>(); }
    bool isBusy() const { return is<Restoring>() || is<SigningIn>() || is<Exchanging>(); }

    friend bool operator==(const SessionState&, const SessionState&) = default;
};

} // namespace orvane
