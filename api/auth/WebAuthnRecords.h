#pragma once

// WebAuthn between the service (relying party) and the platform's passkey support: the
// options read out of the service's challenge, the credentials sent back, and the
// base64url form that all their binary values take.

#include "api/core/Coding.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

// Base64url without padding (RFC 4648 section 5).
namespace Base64URL {

QString encode(const QByteArray& bytes);
// Accepts either alphabet, padded or not; none for any other character, misplaced padding
// or a length that leaves one character in the last group.
std::optional<QByteArray> decode(const QString& text);

} // namespace Base64URL

struct WebAuthnRegistrationResponse {
    struct Response {
        QString clientDataJSON;
        QString attestationObject;
        QList<QString> transports;
        friend bool operator==(const Response&, const Response&) = default;
    };

    QString id;
    QString rawId;
    QString type;
    Response response;
    QMap<QString, JSONValue> clientExtensionResults;
    QString authenticatorAttachment;

    WebAuthnRegistrationResponse() = default;
    // From the platform's new credential: the identifier and the raw bytes it returned.
    WebAuthnRegistrationResponse(const QByteArray& credentialID, const QByteArray& clientDataJSON,
                                 const QByteArray& attestationObject);

    friend bool operator==(const WebAuthnRegistrationResponse&,
                           const WebAuthnRegistrationResponse&) = default;
};

struct WebAuthnAssertionResponse {
    struct Response {
        QString clientDataJSON;
        QString authenticatorData;
        QString signature;
        std::optional<QString> userHandle;
        friend bool operator==(const Response&, const Response&) = default;
    };

    QString id;
    QString rawId;
    QString type;
    Response response;
    QMap<QString, JSONValue> clientExtensionResults;
    QString authenticatorAttachment;

    WebAuthnAssertionResponse() = default;
    // An empty user handle is left out, as an absent one is.
    WebAuthnAssertionResponse(const QByteArray& credentialID, const QByteArray& clientDataJSON,
                              const QByteArray& authenticatorData, const QByteArray& signature,
                              const std::optional<QByteArray>& userHandle);

    friend bool operator==(const WebAuthnAssertionResponse&, const WebAuthnAssertionResponse&) = default;
};

// The whole credential is strict: every key is required, there is nothing to fall back on.
template <>
struct JsonCodec<WebAuthnRegistrationResponse::Response> {
    static constexpr const char* name = "Response";
    static WebAuthnRegistrationResponse::Response decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const WebAuthnRegistrationResponse::Response& value);
};
template <>
struct JsonCodec<WebAuthnAssertionResponse::Response> {
    static constexpr const char* name = "Response";
    static WebAuthnAssertionResponse::Response decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const WebAuthnAssertionResponse::Response& value);
};
template <>
struct JsonCodec<WebAuthnRegistrationResponse> {
    static constexpr const char* name = "WebAuthnRegistrationResponse";
    static WebAuthnRegistrationResponse decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const WebAuthnRegistrationResponse& value);
};
template <>
struct JsonCodec<WebAuthnAssertionResponse> {
    static constexpr const char* name = "WebAuthnAssertionResponse";
    static WebAuthnAssertionResponse decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const WebAuthnAssertionResponse& value);
};

struct PasskeyRegistrationOptions {
    QByteArray challenge;
    QByteArray userID;
    QString userName;
    std::optional<QString> relyingPartyID;
    QList<QByteArray> excludedCredentialIDs;
    std::optional<QString> userVerification;

    // None when a required part is missing or malformed.
    static std::optional<PasskeyRegistrationOptions> fromJSON(const JSONValue& options);
    friend bool operator==(const PasskeyRegistrationOptions&, const PasskeyRegistrationOptions&) = default;
};

struct PasskeyAssertionOptions {
    QByteArray challenge;
    std::optional<QString> relyingPartyID;
    QList<QByteArray> allowedCredentialIDs;
    std::optional<QString> userVerification;

    static std::optional<PasskeyAssertionOptions> fromJSON(const JSONValue& options);
    friend bool operator==(const PasskeyAssertionOptions&, const PasskeyAssertionOptions&) = default;
};

} // namespace orvane
