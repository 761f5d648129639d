/*
 * Decodes the inbox's connections and lead forms into records that stay usable when parts of the
 * answer are missing or malformed. A record needs its id; other members fall back to a default, an
 * empty optional or an empty list. The two list decoders run the record decoders over a top-level
 * array and leave out the elements that fail. Because of these fallbacks, an empty field can mean
 * either that nothing was sent or that it could not be read.
 */
#include "agent/approvals/AgentInboxRecords.h"

#include "agent/approvals/LenientMembers.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace lenient {

// All or nothing: a list that fails to decode becomes empty rather than partial, so a caller never
// acts on half of it. Only DecodingError is absorbed here; other exceptions pass through.
QList<QString> wholeStringList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return {};
    try {
        return coding::decodeWholeList<QString>(*found, path.key(key));
    } catch (const DecodingError&) {
        return {};
    }
}

} // namespace lenient

bool InboxConnectionSummary::isOfflinePoller() const {
    // Comparing the optionals directly makes an absent value fail the test. A connection without
    // "live" is therefore not reported as offline; only an explicit false is.
    return kind == "mcp"_L1 && deliveryMode == u"poll"_s && live == false;
}

InboxConnectionSummary JsonCodec<InboxConnectionSummary>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    InboxConnectionSummary out;
    out.id = decodeRequired<QString>(object, "id"_L1, path);
    out.name = lenient::memberOr<QString>(object, "name"_L1, path, out.name);
    out.kind = lenient::memberOr<QString>(object, "kind"_L1, path, out.kind);
    out.deliveryMode = decodeLossyIfPresent<QString>(object, "deliveryMode"_L1, path);
    out.state = lenient::memberOr<QString>(object, "state"_L1, path, out.state);
    out.paused = lenient::memberOr<bool>(object, "paused"_L1, path, false);
    out.monitoredProfileIds = lenient::wholeStringList(object, "monitoredProfileIds"_L1, path);
    out.refreshBefore = decodeLossyIfPresent<QDateTime>(object, "refreshBefore"_L1, path);
    out.lastSeenAt = decodeLossyIfPresent<QDateTime>(object, "lastSeenAt"_L1, path);
    out.live = decodeLossyIfPresent<bool>(object, "live"_L1, path);
    // Asks for the key itself, because lastSeenAt is empty both when the key is missing and when
    // it holds null.
    out.reportsLastSeen = object.member("lastSeenAt"_L1).has_value();
    return out;
}

LeadFormSummary JsonCodec<LeadFormSummary>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    LeadFormSummary out;
    out.id = decodeRequired<QString>(object, "id"_L1, path);
    const std::optional<QString> slug = decodeLossyIfPresent<QString>(object, "slug"_L1, path);
    out.slug = slug.value_or(QString());
    // The slug stands in for a missing name: slug "oak-floors" without a name is listed as
    // "oak-floors", and with neither the form is "Untitled lead form".
    out.name = lenient::memberOr<QString>(object, "name"_L1, path, slug ? *slug : u"Untitled lead form"_s);
    out.published = lenient::memberOr<bool>(object, "published"_L1, path, false);
    out.primaryConnectionId = decodeLossyIfPresent<QString>(object, "primaryConnectionId"_L1, path);
    if (const std::optional<JsonRef> contract = object.member("contract"_L1);
        contract && contract->isObject()) {
        const CodingPath contractPath = path.key("contract"_L1);
        // Without a contract object the struct's default stays, which is also true, so approval is
        // waived only by an explicit false.
        out.requiresHumanApproval =
            lenient::memberOr<bool>(*contract, "requiresHumanApproval"_L1, contractPath, true);
        out.capability = decodeLossyIfPresent<QString>(*contract, "capability"_L1, contractPath);
        out.recipients = lenient::wholeStringList(*contract, "recipients"_L1, contractPath);
    }
    // Read as a whole: one recipient without a text name empties the list.
    if (const std::optional<JsonRef> derived = object.member("derivedRecipients"_L1);
        derived && derived->isArray()) {
        QList<QString> names;
        bool whole = true;
        for (JsonRef recipient : *derived) {
            const std::optional<JsonRef> recipientName =
                recipient.isObject() ? recipient.member("name"_L1) : std::nullopt;
            // With names "Ann", 7 and "Bo", the loop stops at 7 and the collected "Ann" is
            // discarded.
            if (!recipientName || !recipientName->isString()) {
                whole = false;
                break;
            }
            names.append(recipientName->toString());
        }
        if (whole)
            out.derivedRecipients = std::move(names);
    }
    return out;
}

InboxConnectionList JsonCodec<InboxConnectionList>::decode(JsonRef value, const CodingPath& path) {
    return {lenient::droppingBadElements<InboxConnectionSummary>(value, path)};
}

LeadFormList JsonCodec<LeadFormList>::decode(JsonRef value, const CodingPath& path) {
    return {lenient::droppingBadElements<LeadFormSummary>(value, path)};
}

} // namespace orvane
