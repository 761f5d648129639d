#pragma once

// The browser hand-off: PKCE (RFC 7636, S256), the random state, the start page under
// "/mobile-connect" and the parsers of the callback orvane://auth/callback. Every PKCE
// user of the application shares these builders.

#include "api/core/ClientInfo.h"
#include "api/core/ServerEnvironment.h"

#include <optional>
#include <QString>
#include <QUrl>
#include <variant>

namespace orvane {

class MobileHandoff {
public:
    MobileHandoff() = delete;

    struct CallbackParameters {
        QString code;
        QString state;
        friend bool operator==(const CallbackParameters&, const CallbackParameters&) = default;
    };

    // 32 random bytes as unpadded base64url: 43 characters.
    static QString makeCodeVerifier();
    // 16 random bytes as unpadded base64url: 22 characters.
    static QString makeState();
    // SHA-256 of the verifier's UTF-8 bytes, as unpadded base64url.
    static QString codeChallenge(const QString& verifier);
    // Exactly 43 characters of "A-Z a-z 0-9 - _".
    static bool isWellFormedCode(const QString& code);
    // The server's "/mobile-connect" page with code_challenge, state and platform, in that
    // order; none when the base address does not make a URL.
    static std::optional<QUrl> startURL(const ServerEnvironment& server, const QString& challenge,
                                        const QString& state, ClientInfo::Platform platform);
    // The code and state of a browser hand-off callback; the caller compares the state.
    static std::optional<CallbackParameters> parseCallback(const QUrl& url);
};

enum class HandoffCallbackError {
    cancelled,
    accountNotLinked,
    notAllowed,
    providerUnavailable,
    expired,
    failed
};

QString toWire(HandoffCallbackError error);
std::optional<HandoffCallbackError> handoffCallbackErrorFromWire(const QString& text);

// A provider sign-in callback: a one-time code, or the reason the provider gave.
struct HandoffCallback {
    std::variant<QString, HandoffCallbackError> value;

    static HandoffCallback code(QString code) { return {std::move(code)}; }
    static HandoffCallback error(HandoffCallbackError error) { return {error}; }
    const QString* codeValue() const { return std::get_if<QString>(&value); }
    std::optional<HandoffCallbackError> errorValue() const {
        if (const auto* error = std::get_if<HandoffCallbackError>(&value))
            return *error;
        return std::nullopt;
    }

    // None unless the callback's state equals `expectedState` (which must not be empty);
    // an error the provider reports wins over a code.
    static std::optional<HandoffCallback> parse(const QUrl& url, const QString& expectedState);

    friend bool operator==(const HandoffCallback&, const HandoffCallback&) = default;
};

} // namespace orvane
