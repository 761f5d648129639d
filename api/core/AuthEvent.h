#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// A gate the account is held at: it must do something before it can use the service.
enum class APIGate {
    onboardingRequired,
    mfaRequired,
    accountSuspended,
    stagingAccessDenied,
    emailUnverified
};

QString rawValue(APIGate gate);
std::optional<APIGate> apiGateFromRaw(const QString& raw);
const QList<APIGate>& allAPIGates();

inline const QString emailUnverifiedMessage =
    QStringLiteral("Verify your email address by signing in again.");

// What a failed answer means for the whole signed-in state, raised by the client to the
// session layer.
struct AuthEvent {
    struct SessionLost {
        QString sessionId; // SHA-256 digest of the rejected token
        friend bool operator==(const SessionLost&, const SessionLost&) = default;
    };
    struct Gated {
        APIGate gate;
        QString message;
        friend bool operator==(const Gated&, const Gated&) = default;
    };
    struct WorkspaceRejected {
        QString workspaceId;
        friend bool operator==(const WorkspaceRejected&, const WorkspaceRejected&) = default;
    };

    std::variant<SessionLost, Gated, WorkspaceRejected> value;

    static AuthEvent sessionLost(QString sessionId) { return {SessionLost{std::move(sessionId)}}; }
    static AuthEvent gated(APIGate gate, QString message) { return {Gated{gate, std::move(message)}}; }
    static AuthEvent workspaceRejected(QString workspaceId) {
        return {WorkspaceRejected{std::move(workspaceId)}};
    }

    friend bool operator==(const AuthEvent&, const AuthEvent&) = default;
};

} // namespace orvane
