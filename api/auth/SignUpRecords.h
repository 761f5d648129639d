/*
 * Declares the messages a sign-up passes through: SignUpRequest carries the answers and the
 * password, SignUpProof holds the proof, and the resend, verify and finish requests each send the
 * e-mail and the proof along. A resend may bring a new proof, which then takes the place of the
 * old one. Most records are coded by a plain field list; those with reading rules of their own
 * have a separate codec.
 */
#pragma once

// The records of e-mail sign-up with a one-time code, and the sign-in methods a server offers.

#include "api/auth/SentenceOptions.h"
#include "api/auth/SessionRecords.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

// Everything is off or empty by default, so a sign-in method that the server does not mention
// counts as not offered.
struct OnboardingCapabilities {
    bool appleSignIn = false;
    bool googleSignIn = false;
    bool microsoftSignIn = false;
    bool passkeys = false;
    // Kept as text even when the server sends a number.
    QString termsVersion;
    QString legalNotice;
    std::optional<QUrl> termsUrl;
    std::optional<QUrl> privacyUrl;

    friend bool operator==(const OnboardingCapabilities&, const OnboardingCapabilities&) = default;
};

template <>
struct JsonCodec<OnboardingCapabilities> {
    static constexpr const char* name = "OnboardingCapabilities";
    static OnboardingCapabilities decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const OnboardingCapabilities& value);
};

struct SignUpRequest {
    SentenceAnswers answers;
    QString email;
    QString password;
    bool setupTipsOptIn = false;

    friend bool operator==(const SignUpRequest&, const SignUpRequest&) = default;
};
ORVANE_CODING(SignUpRequest, field("answers", &SignUpRequest::answers), field("email", &SignUpRequest::email),
              field("password", &SignUpRequest::password),
              field("setupTipsOptIn", &SignUpRequest::setupTipsOptIn))

enum class OTPDeliveryFailure { suppressed, rateLimited, deliveryFailed };

// Gives the text used on the wire; otpDeliveryFailureFromWire is its inverse and yields none for
// text it does not know.
QString toWire(OTPDeliveryFailure failure);
std::optional<OTPDeliveryFailure> otpDeliveryFailureFromWire(const QString& text);

template <>
struct JsonCodec<OTPDeliveryFailure> {
    static constexpr const char* name = "OTPDeliveryFailure";
    static OTPDeliveryFailure decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(OTPDeliveryFailure value) { return toWire(value); }
};

// The proof ties the later calls of one sign-up together; it is opaque and sent back unchanged.
struct SignUpProof {
    QString proof;
    // Absent is kept apart from true, unlike in OTPResendReceipt, which folds both into true. Two
    // proofs that differ only in this compare unequal although wasSent() agrees.
    std::optional<bool> sent;
    std::optional<OTPDeliveryFailure> reason; // an unknown reason reads as none

    // An absent `sent` counts as sent.
    bool wasSent() const { return sent.value_or(true); }
    friend bool operator==(const SignUpProof&, const SignUpProof&) = default;
};
// Only the reason is tolerant: read as a plain field, an unknown reason would meet the strict
// codec above and fail the whole record.
ORVANE_CODING(SignUpProof, field("proof", &SignUpProof::proof), field("sent", &SignUpProof::sent),
              tolerant("reason", &SignUpProof::reason))

struct OTPResendReceipt {
    bool sent = true;
    std::optional<OTPDeliveryFailure> reason;
    std::optional<QString> proof; // a replacement proof

    friend bool operator==(const OTPResendReceipt&, const OTPResendReceipt&) = default;
};

// With no encode, this record can be received but not written.
template <>
struct JsonCodec<OTPResendReceipt> {
    static constexpr const char* name = "OTPResendReceipt";
    static OTPResendReceipt decode(JsonRef value, const CodingPath& path);
};

struct ResendOTPRequest {
    QString email;
    QString proof;

    friend bool operator==(const ResendOTPRequest&, const ResendOTPRequest&) = default;
};
ORVANE_CODING(ResendOTPRequest, field("email", &ResendOTPRequest::email),
              field("proof", &ResendOTPRequest::proof))

struct VerifyOTPRequest {
    QString email;
    QString otp;
    QString proof;
    // Defaults to macOS, so a caller on iOS has to set it.
    ClientInfo::Platform platform = ClientInfo::Platform::macos;

    friend bool operator==(const VerifyOTPRequest&, const VerifyOTPRequest&) = default;
};
ORVANE_CODING(VerifyOTPRequest, field("email", &VerifyOTPRequest::email),
              field("otp", &VerifyOTPRequest::otp), field("proof", &VerifyOTPRequest::proof),
              field("platform", &VerifyOTPRequest::platform))

struct SignUpFinishRequest {
    QString email;
    QString proof;
    ClientInfo::Platform platform = ClientInfo::Platform::macos;

    friend bool operator==(const SignUpFinishRequest&, const SignUpFinishRequest&) = default;
};
ORVANE_CODING(SignUpFinishRequest, field("email", &SignUpFinishRequest::email),
              field("proof", &SignUpFinishRequest::proof), field("platform", &SignUpFinishRequest::platform))

} // namespace orvane
