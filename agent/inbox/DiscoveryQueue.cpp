/*
 * Converts discovery requests, pages of them and write receipts between JSON and structs, and
 * judges from a receipt whether a reply still waits for a person. Decoding runs from the page
 * down: its codec reads the requests, and theirs reads the submission, response and draft inside,
 * handing the coding path along. Request data goes through the strict helpers, so an error inside
 * one request reaches the page. A receipt is read more loosely, with two of its members left to
 * the lenient helper.
 */
#include "agent/inbox/DiscoveryQueue.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

DiscoveryQueueItem::Response JsonCodec<DiscoveryQueueItem::Response>::decode(JsonRef value,
                                                                             const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    DiscoveryQueueItem::Response r;
    r.responseId = decodeRequired<QString>(o, "responseId"_L1, path);
    r.message = decodeRequired<QString>(o, "message"_L1, path);
    r.respondedAt = strictjson::optionalMember<QDateTime>(o, "respondedAt"_L1, path);
    r.structuredResponse = strictjson::optionalMember<JSONValue>(o, "structuredResponse"_L1, path);
    return r;
}

QJsonValue JsonCodec<DiscoveryQueueItem::Response>::encode(const DiscoveryQueueItem::Response& v) {
    QJsonObject o{{"responseId"_L1, v.responseId}, {"message"_L1, v.message}};
    strictjson::putOptional(o, "respondedAt"_L1, v.respondedAt);
    strictjson::putOptional(o, "structuredResponse"_L1, v.structuredResponse);
    return o;
}

DiscoveryQueueItem::Draft JsonCodec<DiscoveryQueueItem::Draft>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // The braces fill `Draft` by position, so the order here must match the declaration.
    // `responseId` and `message` are both strings: swapped, they would still compile and end up in
    // each other's place.
    return {decodeRequired<QString>(o, "responseId"_L1, path), decodeRequired<QString>(o, "message"_L1, path),
            strictjson::optionalMember<QDateTime>(o, "draftedAt"_L1, path)};
}

QJsonValue JsonCodec<DiscoveryQueueItem::Draft>::encode(const DiscoveryQueueItem::Draft& v) {
    QJsonObject o{{"responseId"_L1, v.responseId}, {"message"_L1, v.message}};
    strictjson::putOptional(o, "draftedAt"_L1, v.draftedAt);
    return o;
}

DiscoveryQueueItem JsonCodec<DiscoveryQueueItem>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    DiscoveryQueueItem item;
    item.requestId = decodeRequired<QString>(o, "requestId"_L1, path);
    item.taskId = strictjson::optionalMember<QString>(o, "taskId"_L1, path);
    item.profileId = decodeRequired<QString>(o, "profileId"_L1, path);
    // Read as plain text, not as an enum, so a status word the agent has never met does not fail
    // the request, and with it the page.
    item.status = decodeRequired<QString>(o, "status"_L1, path);
    item.source = strictjson::optionalMember<QString>(o, "source"_L1, path);
    item.createdAt = strictjson::optionalMember<QDateTime>(o, "createdAt"_L1, path);
    item.submission = strictjson::optionalMember<StoredDiscoverySubmission>(o, "submission"_L1, path);
    item.response = strictjson::optionalMember<DiscoveryQueueItem::Response>(o, "response"_L1, path);
    item.draft = strictjson::optionalMember<DiscoveryQueueItem::Draft>(o, "draft"_L1, path);
    return item;
}

QJsonValue JsonCodec<DiscoveryQueueItem>::encode(const DiscoveryQueueItem& v) {
    QJsonObject o{{"requestId"_L1, v.requestId}, {"profileId"_L1, v.profileId}, {"status"_L1, v.status}};
    strictjson::putOptional(o, "taskId"_L1, v.taskId);
    strictjson::putOptional(o, "source"_L1, v.source);
    strictjson::putOptional(o, "createdAt"_L1, v.createdAt);
    strictjson::putOptional(o, "submission"_L1, v.submission);
    strictjson::putOptional(o, "response"_L1, v.response);
    strictjson::putOptional(o, "draft"_L1, v.draft);
    return o;
}

DiscoveryQueuePage JsonCodec<DiscoveryQueuePage>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    DiscoveryQueuePage page;
    page.requests = strictjson::requiredList<DiscoveryQueueItem>(o, "requests"_L1, path);
    // Unlike `InboxConversationPage`, which reads these leniently, this page must state `hasMore`,
    // `offset` and `limit` itself; the struct's defaults do not stand in for a missing one.
    page.hasMore = decodeRequired<bool>(o, "hasMore"_L1, path);
    page.offset = decodeRequired<qint64>(o, "offset"_L1, path);
    page.limit = decodeRequired<qint64>(o, "limit"_L1, path);
    return page;
}

QJsonValue JsonCodec<DiscoveryQueuePage>::encode(const DiscoveryQueuePage& v) {
    return QJsonObject{{"requests"_L1, strictjson::encodeList(v.requests)},
                       {"hasMore"_L1, v.hasMore},
                       {"offset"_L1, v.offset},
                       {"limit"_L1, v.limit}};
}

// Any warning counts as waiting, whatever it says. Without one the verdict rests on English
// phrases in the headline and summary, in any letter case; with neither present the joined text is
// empty and the answer is false.
bool MCPWriteReceipt::awaitingApproval() const {
    if (!warnings.isEmpty())
        return true;
    QStringList parts;
    if (headline)
        parts.append(*headline);
    if (summary)
        parts.append(*summary);
    // Joining first lets a phrase run across the two: headline "Reply drafted" and summary "For
    // review" become "reply drafted for review", which matches. The lowercasing has to come before
    // the search, which is case-sensitive.
    const QString joined = parts.join(u' ').toLower();
    return joined.contains("drafted for review"_L1) || joined.contains("awaiting"_L1);
}

MCPWriteReceipt JsonCodec<MCPWriteReceipt>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    MCPWriteReceipt r;
    // No member is required, so an object with none of these still yields a receipt: no warnings,
    // not replayed, and not waiting by `awaitingApproval`.
    r.operation = strictjson::optionalMember<QString>(o, "operation"_L1, path);
    r.summary = strictjson::optionalMember<QString>(o, "summary"_L1, path);
    r.headline = strictjson::optionalMember<QString>(o, "headline"_L1, path);
    lenientjson::read(o, "warnings"_L1, path, r.warnings);
    lenientjson::read(o, "replayed"_L1, path, r.replayed);
    return r;
}

QJsonValue JsonCodec<MCPWriteReceipt>::encode(const MCPWriteReceipt& v) {
    QJsonObject o{{"warnings"_L1, strictjson::encodeList(v.warnings)}, {"replayed"_L1, v.replayed}};
    strictjson::putOptional(o, "operation"_L1, v.operation);
    strictjson::putOptional(o, "summary"_L1, v.summary);
    strictjson::putOptional(o, "headline"_L1, v.headline);
    return o;
}

} // namespace orvane
