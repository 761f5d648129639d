/*
 * Moves passkey data between raw bytes and JSON in both directions. Server options pass through
 * fromJSON, which decodes base64url texts into bytes and gives none when a needed part is missing.
 * The bytes of a finished passkey operation go into the constructors, which encode them as text
 * for the JSON codecs to write. Registration and assertion share their outer fields through
 * decodeCommon and encodeCommon and differ in the nested response.
 */
#include "api/auth/WebAuthnRecords.h"

#include "api/core/RandomBytes.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace Base64URL {

QString encode(const QByteArray& bytes) {
    return base64URLEncoded(bytes);
}

// Turns the URL alphabet into the standard one, fills up the padding, checks the result and lets
// Qt decode it: "-_8" becomes "+/8=" and gives the bytes FB FF. Text that already has its padding
// or uses + and / is accepted too, and empty text gives empty bytes, not none.
std::optional<QByteArray> decode(const QString& text) {
    QByteArray standard;
    standard.reserve(text.size() + 3);
    for (QChar c : text) {
        // Only ASCII may reach the cast to char below, which would cut U+0141 down to 0x41, the
        // letter A, and so accept wrong text.
        const char16_t u = c.unicode();
        if (u == u'-')
            standard.append('+');
        else if (u == u'_')
            standard.append('/');
        else if (u < 0x80)
            standard.append(static_cast<char>(u));
        else
            return std::nullopt;
    }
    // A length of one more than a multiple of four cannot be base64: five characters get three "="
    // here and then fail the limit of two below.
    while (standard.size() % 4 != 0)
        standard.append('=');
    // Padding only at the very end, and never a whole group's worth but two.
    qsizetype padding = 0;
    // The size test keeps the index in range when the text is nothing but "="; "====" counts four
    // and is refused.
    while (padding < standard.size() && standard.at(standard.size() - 1 - padding) == '=')
        ++padding;
    if (padding > 2)
        return std::nullopt;
    // An "=" before the final padding fails here, as in "ab=c".
    for (qsizetype i = 0; i < standard.size() - padding; ++i) {
        const char c = standard.at(i);
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '+' || c == '/';
        if (!valid)
            return std::nullopt;
    }
    const auto result = QByteArray::fromBase64Encoding(standard, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

} // namespace Base64URL

namespace {

const QString publicKeyType = QStringLiteral("public-key");
const QString platformAttachment = QStringLiteral("platform");

// Reads the six fields that both credential kinds share, all of them required;
// Credential::Response picks the codec of the nested part. The caller has to pass a value already
// known to be an object.
template <class Credential>
void decodeCommon(Credential& credential, JsonRef object, const CodingPath& path) {
    credential.id = decodeRequired<QString>(object, "id"_L1, path);
    credential.rawId = decodeRequired<QString>(object, "rawId"_L1, path);
    credential.type = decodeRequired<QString>(object, "type"_L1, path);
    credential.response = decodeRequired<typename Credential::Response>(object, "response"_L1, path);
    credential.clientExtensionResults =
        decodeRequired<QMap<QString, JSONValue>>(object, "clientExtensionResults"_L1, path);
    credential.authenticatorAttachment = decodeRequired<QString>(object, "authenticatorAttachment"_L1, path);
}

// Counterpart of decodeCommon: a field added to one has to be added to the other to survive a
// round trip.
template <class Credential>
QJsonObject encodeCommon(const Credential& credential) {
    QJsonObject object;
    object.insert("id"_L1, credential.id);
    object.insert("rawId"_L1, credential.rawId);
    object.insert("type"_L1, credential.type);
    object.insert("response"_L1, encodeValue(credential.response));
    object.insert("clientExtensionResults"_L1, encodeValue(credential.clientExtensionResults));
    object.insert("authenticatorAttachment"_L1, credential.authenticatorAttachment);
    return object;
}

// The identifiers of "excludeCredentials" or "allowCredentials": readable ones only.
QList<QByteArray> credentialIDs(const std::optional<JSONValue>& list) {
    QList<QByteArray> ids;
    if (!list)
        return ids;
    // A value that is no array is looped over as an empty list. value_or returns by value, which
    // keeps the list alive for the whole loop.
    for (const JSONValue& element : list->arrayValue().value_or(QList<JSONValue>())) {
        const auto id = element.value(QStringLiteral("id"));
        const auto text = id ? id->stringValue() : std::nullopt;
        if (!text)
            continue;
        // Unreadable identifiers are skipped one by one, so the result can be shorter than the
        // list, or empty.
        if (auto bytes = Base64URL::decode(*text))
            ids.append(*bytes);
    }
    return ids;
}

// Folds a missing key and a value without text into the same none, so callers need only one test.
std::optional<QString> stringAt(const JSONValue& object, const QString& key) {
    const auto value = object.value(key);
    return value ? value->stringValue() : std::nullopt;
}

std::optional<QByteArray> bytesAt(const JSONValue& object, const QString& key) {
    const auto text = stringAt(object, key);
    return text ? Base64URL::decode(*text) : std::nullopt;
}

} // namespace

// rawId copies id, so id has to be declared first in the class: members are initialised in
// declaration order, not in the order written here. The response is filled by position, and its
// transports are fixed to "internal", matching the platform attachment.
WebAuthnRegistrationResponse::WebAuthnRegistrationResponse(const QByteArray& credentialID,
                                                           const QByteArray& clientDataJSON,
                                                           const QByteArray& attestationObject)
    : id(Base64URL::encode(credentialID))
    , rawId(id)
    , type(publicKeyType)
    , response{Base64URL::encode(clientDataJSON),
               Base64URL::encode(attestationObject),
               {QStringLiteral("internal")}}
    , authenticatorAttachment(platformAttachment) {}

// An empty user handle is treated like none, so encode leaves the key out rather than writing
// empty text. As in the registration, rawId depends on id being declared before it.
WebAuthnAssertionResponse::WebAuthnAssertionResponse(const QByteArray& credentialID,
                                                     const QByteArray& clientDataJSON,
                                                     const QByteArray& authenticatorData,
                                                     const QByteArray& signature,
                                                     const std::optional<QByteArray>& userHandle)
    : id(Base64URL::encode(credentialID))
    , rawId(id)
    , type(publicKeyType)
    , response{Base64URL::encode(clientDataJSON), Base64URL::encode(authenticatorData),
               Base64URL::encode(signature),
               userHandle && !userHandle->isEmpty() ? std::optional(Base64URL::encode(*userHandle))
                                                    : std::nullopt}
    , authenticatorAttachment(platformAttachment) {}

WebAuthnRegistrationResponse::Response
JsonCodec<WebAuthnRegistrationResponse::Response>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    WebAuthnRegistrationResponse::Response response;
    response.clientDataJSON = decodeRequired<QString>(object, "clientDataJSON"_L1, path);
    response.attestationObject = decodeRequired<QString>(object, "attestationObject"_L1, path);
    response.transports = coding::decodeWholeList<QString>(
        requireMember(object, "transports"_L1, path, "Array"), path.key("transports"_L1));
    return response;
}

QJsonValue JsonCodec<WebAuthnRegistrationResponse::Response>::encode(
    const WebAuthnRegistrationResponse::Response& value) {
    QJsonObject object;
    object.insert("clientDataJSON"_L1, value.clientDataJSON);
    object.insert("attestationObject"_L1, value.attestationObject);
    object.insert("transports"_L1, encodeValue(value.transports));
    return object;
}

WebAuthnAssertionResponse::Response
JsonCodec<WebAuthnAssertionResponse::Response>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    WebAuthnAssertionResponse::Response response;
    response.clientDataJSON = decodeRequired<QString>(object, "clientDataJSON"_L1, path);
    response.authenticatorData = decodeRequired<QString>(object, "authenticatorData"_L1, path);
    response.signature = decodeRequired<QString>(object, "signature"_L1, path);
    // Null and a missing key both read as none. encode writes none by leaving the key out, so a
    // null that was read does not come back as null.
    if (const auto handle = object.member("userHandle"_L1); handle && !handle->isNull())
        response.userHandle = decodeValue<QString>(*handle, path.key("userHandle"_L1));
    return response;
}

QJsonValue
JsonCodec<WebAuthnAssertionResponse::Response>::encode(const WebAuthnAssertionResponse::Response& value) {
    QJsonObject object;
    object.insert("clientDataJSON"_L1, value.clientDataJSON);
    object.insert("authenticatorData"_L1, value.authenticatorData);
    object.insert("signature"_L1, value.signature);
    if (value.userHandle)
        object.insert("userHandle"_L1, *value.userHandle);
    return object;
}

WebAuthnRegistrationResponse JsonCodec<WebAuthnRegistrationResponse>::decode(JsonRef value,
                                                                             const CodingPath& path) {
    WebAuthnRegistrationResponse credential;
    decodeCommon(credential, requireObject(value, path, name), path);
    return credential;
}

QJsonValue JsonCodec<WebAuthnRegistrationResponse>::encode(const WebAuthnRegistrationResponse& value) {
    return encodeCommon(value);
}

WebAuthnAssertionResponse JsonCodec<WebAuthnAssertionResponse>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    WebAuthnAssertionResponse credential;
    decodeCommon(credential, requireObject(value, path, name), path);
    return credential;
}

QJsonValue JsonCodec<WebAuthnAssertionResponse>::encode(const WebAuthnAssertionResponse& value) {
    return encodeCommon(value);
}

// The challenge, the user id and the user name are needed; if one is missing or cannot be decoded,
// the result is none. The relying party, the excluded credentials and the user verification may be
// absent and then stay none or empty.
std::optional<PasskeyRegistrationOptions> PasskeyRegistrationOptions::fromJSON(const JSONValue& options) {
    if (options.kind() != JSONValue::Kind::object)
        return std::nullopt;
    PasskeyRegistrationOptions result;
    const auto challenge = bytesAt(options, QStringLiteral("challenge"));
    if (!challenge)
        return std::nullopt;
    result.challenge = *challenge;
    const auto user = options.value(QStringLiteral("user"));
    if (!user || user->kind() != JSONValue::Kind::object)
        return std::nullopt;
    const auto userID = bytesAt(*user, QStringLiteral("id"));
    const auto userName = stringAt(*user, QStringLiteral("name"));
    if (!userID || !userName)
        return std::nullopt;
    result.userID = *userID;
    result.userName = *userName;
    if (const auto rp = options.value(QStringLiteral("rp")))
        result.relyingPartyID = stringAt(*rp, QStringLiteral("id"));
    result.excludedCredentialIDs = credentialIDs(options.value(QStringLiteral("excludeCredentials")));
    // Registration nests this under "authenticatorSelection"; for an assertion it stands at the
    // top level, as does the relying party under "rpId".
    if (const auto selection = options.value(QStringLiteral("authenticatorSelection")))
        result.userVerification = stringAt(*selection, QStringLiteral("userVerification"));
    return result;
}

// Needs only the challenge. An empty allowedCredentialIDs can mean that no list was sent or that
// none of its identifiers could be read.
std::optional<PasskeyAssertionOptions> PasskeyAssertionOptions::fromJSON(const JSONValue& options) {
    if (options.kind() != JSONValue::Kind::object)
        return std::nullopt;
    const auto challenge = bytesAt(options, QStringLiteral("challenge"));
    if (!challenge)
        return std::nullopt;
    PasskeyAssertionOptions result;
    result.challenge = *challenge;
    result.relyingPartyID = stringAt(options, QStringLiteral("rpId"));
    result.allowedCredentialIDs = credentialIDs(options.value(QStringLiteral("allowCredentials")));
    result.userVerification = stringAt(options, QStringLiteral("userVerification"));
    return result;
}

} // namespace orvane
