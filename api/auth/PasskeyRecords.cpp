/*
 * Converts a passkey challenge to and from JSON, treating an absent key, a null and a value
 * differently for each member. Decoding throws on the first member that breaks its rule, so no
 * partly filled challenge is returned.
 */
#include "api/auth/PasskeyRecords.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

PasskeyChallenge JsonCodec<PasskeyChallenge>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    PasskeyChallenge challenge;
    const auto options = object.member("options"_L1);
    if (!options)
        throw DecodingError::keyNotFound(path, QStringLiteral("options"));
    // A null options object decodes; the ceremony then finds it unreadable.
    challenge.options = decodeValue<JSONValue>(*options, path.key("options"_L1));
    const auto handle = object.member("challenge"_L1);
    if (!handle)
        throw DecodingError::keyNotFound(path, QStringLiteral("challenge"));
    // An absent handle is reported at the enclosing object's path, a null one at the path of
    // "challenge" itself.
    if (handle->isNull())
        throw DecodingError::valueNotFound(path.key("challenge"_L1), QStringLiteral("String"));
    challenge.challenge = decodeValue<QString>(*handle, path.key("challenge"_L1));
    // Absent and null both leave registration unset.
    if (const auto registration = object.member("registration"_L1); registration && !registration->isNull())
        challenge.registration = decodeValue<JSONValue>(*registration, path.key("registration"_L1));
    return challenge;
}

QJsonValue JsonCodec<PasskeyChallenge>::encode(const PasskeyChallenge& value) {
    QJsonObject object;
    object.insert("options"_L1, encodeValue(value.options));
    object.insert("challenge"_L1, value.challenge);
    // An unset registration is left out rather than written as null, so a null that was decoded
    // does not reappear.
    if (value.registration)
        object.insert("registration"_L1, encodeValue(*value.registration));
    return object;
}

} // namespace orvane
