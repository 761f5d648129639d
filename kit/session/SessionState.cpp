/*
 * Supplies the user-facing sentences for sign-outs and gates, and extracts the session from
 * whichever state carries one.
 */
#include "kit/session/SessionState.h"

namespace orvane {

std::optional<QString> SignOutReason::message() const {
    switch (kind) {
    case Kind::userRequested:
        return std::nullopt;
    case Kind::sessionRevoked:
        return QStringLiteral("Signed out. Sign in again to continue.");
    case Kind::keychainUnavailable:
        // The reason is inserted as a sentence of its own, so it must bring its own full stop:
        // "X." gives "... saved session. X. Sign in again to continue."
        if (!text.isEmpty())
            return QStringLiteral("Orvane could not read its saved session. %1 Sign in again to continue.")
                .arg(text);
        return QStringLiteral("Orvane could not read its saved session. Sign in again to continue.");
    case Kind::accountSuspended:
    case Kind::failed:
        // The payload is returned as it stands, so an empty text yields an empty message rather
        // than none.
        return text;
    }
    return std::nullopt;
}

QString gateMessage(Gate gate) {
    switch (gate) {
    case Gate::onboardingRequired:
        return QStringLiteral("Finish setting up your account on the web to continue.");
    case Gate::emailUnverified:
        return QStringLiteral("Verify your email address by signing in again.");
    case Gate::noWorkspace:
        return QStringLiteral("You are not in a workspace yet. Create or join one on the web to continue.");
    case Gate::stagingAccessDenied:
        return QStringLiteral("This account cannot use the staging server.");
    }
    return {};
}

// Returns a copy. A gated session counts too, so its token stays in use while the gate is up; the
// other four states give none.
std::optional<Session> SessionState::session() const {
    if (const auto* in = get<SignedIn>())
        return in->session;
    if (const auto* gated = get<Gated>())
        return gated->session;
    return std::nullopt;
}

} // namespace orvane
