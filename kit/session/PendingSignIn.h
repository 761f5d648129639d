#pragma once

#include "api/core/ClientInfo.h"
#include "api/core/ServerEnvironment.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QUrl>

namespace orvane {

// One browser sign-in attempt: its PKCE verifier and challenge, its anti-forgery state,
// the server it signs in to, and when it started.
struct PendingSignIn {
    static constexpr qint64 lifetimeSeconds = 180;

    QString verifier;
    QString challenge;
    QString state;
    ServerEnvironment environment;
    QDateTime startedAt;

    // A fresh attempt: new verifier, its challenge, new state.
    static PendingSignIn start(ServerEnvironment environment, QDateTime startedAt);

    bool isExpired(const QDateTime& at) const;
    std::optional<QUrl> startURL(ClientInfo::Platform platform) const;
    // The code of a callback received at `at`: none when the attempt is older than its
    // lifetime, the address is no callback, or its state is another attempt's.
    std::optional<QString> authorizationCode(const QUrl& callback, const QDateTime& at) const;

    friend bool operator==(const PendingSignIn&, const PendingSignIn&) = default;
};

// The PKCE helpers of the sign-in layer; the hand-off builders are the one implementation.
struct PKCE {
    static QString challenge(const QString& verifier);
    static QString makeState();
};

} // namespace orvane
