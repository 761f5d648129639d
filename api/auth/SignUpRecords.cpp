/*
 * Converts sign-up records to and from JSON by hand where members need different degrees of
 * tolerance. The two object decoders first require an object and then read each member under its
 * own rule: flags take a fallback, links and failure reasons drop to none when unreadable, and the
 * legal notice and the proof must be strings if present. toWire holds the one spelling of each
 * delivery failure, and reading a failure searches through it.
 */
#include "api/auth/SignUpRecords.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// A Boolean that is false when missing or null; any other type fails the record.
bool flag(JsonRef object, QLatin1StringView key, const CodingPath& path, bool fallback) {
    // A missing key and an explicit null both give the caller's fallback: false for the
    // capabilities, true for "sent" in a resend receipt.
    const auto found = object.member(key);
    if (!found || found->isNull())
        return fallback;
    return decodeValue<bool>(*found, path.key(key));
}

// Drops a link that is missing, empty or malformed, so a bad link costs only itself and the other
// capabilities still load. Strict mode refuses text that QUrl would otherwise repair, such as a
// stray percent sign.
std::optional<QUrl> lenientURL(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const auto text = decodeLossyIfPresent<QString>(object, key, path);
    if (!text || text->isEmpty())
        return std::nullopt;
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// An unknown or unreadable reason is none, never an error.
std::optional<OTPDeliveryFailure> lenientReason(JsonRef object, const CodingPath& path) {
    const auto text = decodeLossyIfPresent<QString>(object, "reason"_L1, path);
    if (!text)
        return std::nullopt;
    return otpDeliveryFailureFromWire(*text);
}

} // namespace

OnboardingCapabilities JsonCodec<OnboardingCapabilities>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    OnboardingCapabilities capabilities;
    capabilities.appleSignIn = flag(object, "appleSignIn"_L1, path, false);
    capabilities.googleSignIn = flag(object, "googleSignIn"_L1, path, false);
    capabilities.microsoftSignIn = flag(object, "microsoftSignIn"_L1, path, false);
    capabilities.passkeys = flag(object, "passkeys"_L1, path, false);
    // The version may come as text or as a whole number: 3 is kept as "3". Text is tried first,
    // and if neither form can be read the version stays empty.
    if (const auto text = decodeLossyIfPresent<QString>(object, "termsVersion"_L1, path))
        capabilities.termsVersion = *text;
    else if (const auto number = decodeLossyIfPresent<qint64>(object, "termsVersion"_L1, path))
        capabilities.termsVersion = QString::number(*number);
    // Unlike the links, a notice that is not a string fails the whole record.
    if (const auto notice = object.member("legalNotice"_L1); notice && !notice->isNull())
        capabilities.legalNotice = decodeValue<QString>(*notice, path.key("legalNotice"_L1));
    capabilities.termsUrl = lenientURL(object, "termsUrl"_L1, path);
    capabilities.privacyUrl = lenientURL(object, "privacyUrl"_L1, path);
    return capabilities;
}

// A version read as the number 3 is written back as the text "3", and a link that is none leaves
// its key out instead of writing null.
QJsonValue JsonCodec<OnboardingCapabilities>::encode(const OnboardingCapabilities& value) {
    QJsonObject object;
    object.insert("appleSignIn"_L1, value.appleSignIn);
    object.insert("googleSignIn"_L1, value.googleSignIn);
    object.insert("microsoftSignIn"_L1, value.microsoftSignIn);
    object.insert("passkeys"_L1, value.passkeys);
    object.insert("termsVersion"_L1, value.termsVersion);
    object.insert("legalNotice"_L1, value.legalNotice);
    if (value.termsUrl)
        object.insert("termsUrl"_L1, value.termsUrl->toString(QUrl::FullyEncoded));
    if (value.privacyUrl)
        object.insert("privacyUrl"_L1, value.privacyUrl->toString(QUrl::FullyEncoded));
    return object;
}

QString toWire(OTPDeliveryFailure failure) {
    switch (failure) {
    case OTPDeliveryFailure::suppressed:
        return QStringLiteral("suppressed");
    case OTPDeliveryFailure::rateLimited:
        return QStringLiteral("rate_limited");
    case OTPDeliveryFailure::deliveryFailed:
        return QStringLiteral("delivery_failed");
    }
    return {};
}

// Tries the wire text of each failure, so "rate_limited" matches on the second pass and unknown
// text gives none. A new enumerator needs both a case in toWire and a place in this list before it
// can be read back.
std::optional<OTPDeliveryFailure> otpDeliveryFailureFromWire(const QString& text) {
    for (auto failure : {OTPDeliveryFailure::suppressed, OTPDeliveryFailure::rateLimited,
                         OTPDeliveryFailure::deliveryFailed}) {
        if (toWire(failure) == text)
            return failure;
    }
    return std::nullopt;
}

// The strict reading: unknown text throws here, while lenientReason turns it into none for a
// resend receipt.
OTPDeliveryFailure JsonCodec<OTPDeliveryFailure>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, "String", value);
    if (const auto failure = otpDeliveryFailureFromWire(value.toString()))
        return *failure;
    throw DecodingError::dataCorrupted(
        path, QStringLiteral("Cannot initialize OTPDeliveryFailure from invalid String value %1")
                  .arg(value.toString()));
}

OTPResendReceipt JsonCodec<OTPResendReceipt>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    OTPResendReceipt receipt;
    receipt.sent = flag(object, "sent"_L1, path, true);
    receipt.reason = lenientReason(object, path);
    if (const auto proof = object.member("proof"_L1); proof && !proof->isNull())
        receipt.proof = decodeValue<QString>(*proof, path.key("proof"_L1));
    return receipt;
}

} // namespace orvane
