/*
 * Reads a stored lead-form submission from JSON into its record and writes it back. The outer
 * decode fills a default-built record member by member, and the nested buyer and consent values
 * have codecs of their own. The request id is the one top-level member read with decodeRequired;
 * the structured inquiry is guarded separately, so failing to decode it leaves the rest of the
 * submission intact.
 */
#include "agent/inbox/StoredDiscoverySubmission.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

StoredDiscoverySubmission::Buyer JsonCodec<StoredDiscoverySubmission::Buyer>::decode(JsonRef value,
                                                                                     const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    return {strictjson::optionalMember<QString>(o, "name"_L1, path),
            strictjson::optionalMember<QString>(o, "email"_L1, path)};
}

QJsonValue JsonCodec<StoredDiscoverySubmission::Buyer>::encode(const StoredDiscoverySubmission::Buyer& v) {
    QJsonObject o;
    strictjson::putOptional(o, "name"_L1, v.name);
    strictjson::putOptional(o, "email"_L1, v.email);
    return o;
}

StoredDiscoverySubmission::Consent
JsonCodec<StoredDiscoverySubmission::Consent>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    return {decodeRequired<bool>(o, "approved"_L1, path),
            strictjson::requiredList<QString>(o, "approvedFields"_L1, path)};
}

QJsonValue
JsonCodec<StoredDiscoverySubmission::Consent>::encode(const StoredDiscoverySubmission::Consent& v) {
    return QJsonObject{{"approved"_L1, v.approved},
                       {"approvedFields"_L1, strictjson::encodeList(v.approvedFields)}};
}

StoredDiscoverySubmission JsonCodec<StoredDiscoverySubmission>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Built empty and not through the seven-argument constructor, which derives the flag from the
    // inquiry and so could not record one that was sent but not readable.
    StoredDiscoverySubmission s;
    s.requestId = decodeRequired<QString>(o, "requestId"_L1, path);
    lenientjson::read(o, "contractHash"_L1, path, s.contractHash);
    lenientjson::read(o, "requestedOutcome"_L1, path, s.requestedOutcome);
    lenientjson::read(o, "buyer"_L1, path, s.buyer);
    lenientjson::read(o, "answers"_L1, path, s.answers);
    lenientjson::read(o, "consent"_L1, path, s.consent);
    const std::optional<JsonRef> request = o.member("capabilityRequest"_L1);
    // An explicit null counts as nothing sent, just like a missing member: both leave the flag
    // false and the inquiry empty.
    s.hasCapabilityRequest = request && !request->isNull();
    if (s.hasCapabilityRequest) {
        try {
            s.capabilityRequest = decodeValue<FlooringInquiry>(*request, path.key("capabilityRequest"_L1));
        } catch (const DecodingError&) {
            // An unreadable request keeps the submission; the flag still says one was sent.
        }
    }
    return s;
}

QJsonValue JsonCodec<StoredDiscoverySubmission>::encode(const StoredDiscoverySubmission& v) {
    QJsonObject o{{"requestId"_L1, v.requestId},
                  {"contractHash"_L1, v.contractHash},
                  {"requestedOutcome"_L1, v.requestedOutcome},
                  {"buyer"_L1, encodeValue(v.buyer)},
                  {"answers"_L1, encodeValue(v.answers)},
                  {"consent"_L1, encodeValue(v.consent)}};
    // The flag has no member of its own in the JSON. It comes back on reading from the presence of
    // a non-null inquiry.
    strictjson::putOptional(o, "capabilityRequest"_L1, v.capabilityRequest);
    return o;
}

} // namespace orvane
