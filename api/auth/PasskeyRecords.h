#pragma once

// The two calls of a passkey ceremony with the service: the challenge it hands out, and the
// credential sent back. The challenge handle and registration state are opaque and return
// unchanged.

#include "api/auth/SessionRecords.h"
#include "api/auth/WebAuthnRecords.h"
#include "api/core/ClientInfo.h"
#include "api/core/Coding.h"

#include <optional>
#include <QString>

namespace orvane {

struct PasskeyChallenge {
    JSONValue options; // the WebAuthn options exactly as sent; null is kept
    QString challenge;
    std::optional<JSONValue> registration;

    friend bool operator==(const PasskeyChallenge&, const PasskeyChallenge&) = default;
};

template <>
struct JsonCodec<PasskeyChallenge> {
    static constexpr const char* name = "PasskeyChallenge";
    static PasskeyChallenge decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const PasskeyChallenge& value);
};

struct PasskeyRegistrationVerifyRequest {
    WebAuthnRegistrationResponse response;
    QString challenge;
    std::optional<JSONValue> registration;
    std::optional<QString> name;

    friend bool operator==(const PasskeyRegistrationVerifyRequest&,
                           const PasskeyRegistrationVerifyRequest&) = default;
};
ORVANE_CODING(PasskeyRegistrationVerifyRequest,
              field("response", &PasskeyRegistrationVerifyRequest::response),
              field("challenge", &PasskeyRegistrationVerifyRequest::challenge),
              field("registration", &PasskeyRegistrationVerifyRequest::registration),
              field("name", &PasskeyRegistrationVerifyRequest::name))

struct PasskeyAuthenticationVerifyRequest {
    WebAuthnAssertionResponse response;
    QString challenge;
    ClientInfo::Platform platform = ClientInfo::Platform::macos;

    friend bool operator==(const PasskeyAuthenticationVerifyRequest&,
                           const PasskeyAuthenticationVerifyRequest&) = default;
};
ORVANE_CODING(PasskeyAuthenticationVerifyRequest,
              field("response", &PasskeyAuthenticationVerifyRequest::response),
              field("challenge", &PasskeyAuthenticationVerifyRequest::challenge),
              field("platform", &PasskeyAuthenticationVerifyRequest::platform))

} // namespace orvane
