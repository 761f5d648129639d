/*
 * Holds the rules of one browser sign-in attempt: how its secrets are made, how long it lives, and
 * which callback it accepts. `start` fixes the verifier, challenge, state and server together,
 * `startURL` sends out the challenge and state, and `authorizationCode` later checks the callback
 * against that same attempt.
 */
#include "kit/session/PendingSignIn.h"

#include "api/auth/MobileHandoff.h"

namespace orvane {

PendingSignIn PendingSignIn::start(ServerEnvironment environment, QDateTime startedAt) {
    const QString verifier = MobileHandoff::makeCodeVerifier();
    return PendingSignIn{verifier, MobileHandoff::codeChallenge(verifier), MobileHandoff::makeState(),
                         std::move(environment), std::move(startedAt)};
}

bool PendingSignIn::isExpired(const QDateTime& at) const {
    // Strictly greater, in milliseconds: 180000 ms after the start is still accepted, 180001 ms is
    // not.
    return startedAt.msecsTo(at) > lifetimeSeconds * 1000;
}

std::optional<QUrl> PendingSignIn::startURL(ClientInfo::Platform platform) const {
    return MobileHandoff::startURL(environment, challenge, state, platform);
}

std::optional<QString> PendingSignIn::authorizationCode(const QUrl& callback, const QDateTime& at) const {
    if (isExpired(at))
        return std::nullopt;
    const auto parameters = MobileHandoff::parseCallback(callback);
    if (!parameters || parameters->state != state)
        return std::nullopt;
    return parameters->code;
}

QString PKCE::challenge(const QString& verifier) {
    return MobileHandoff::codeChallenge(verifier);
}

QString PKCE::makeState() {
    return MobileHandoff::makeState();
}

} // namespace orvane
