/*
 * Converts the event extension's records between JSON and C++ where defaults, strict lists or
 * skipped elements are needed, and holds the checks on poll requests and on the event list. Each
 * decoder first requires an object, then reads member by member, extending the coding path so that
 * an error can name its place. Missing and null are treated alike for optional members, and the
 * encoders leave such members out instead of writing null. Polling is the tolerant case: an
 * unreadable event costs only itself, and its id is collected for the next acknowledgement.
 */
#include "agent/mcp/MCPEventRecords.h"

#include "agent/core/AgentLog.h"
#include "agent/mcp/MCPCoding.h"

#include <algorithm>

namespace orvane {

using namespace mcpcoding;

// Inside the initializers the names mean the parameters, so `ack` is tested before it is moved
// from. A wait of 60000 becomes 25000 and a limit of 0 becomes 1. An empty `subscriptionIds` is
// kept, unlike an empty `ack`, and is encoded as an empty list.
MCPPollRequest::MCPPollRequest(std::optional<QStringList> subscriptionIds, qint64 waitMs, qint64 limit,
                               std::optional<QStringList> ack)
    : subscriptionIds(std::move(subscriptionIds))
    , waitMs(std::clamp<qint64>(waitMs, 0, maxWaitMs))
    , limit(std::clamp<qint64>(limit, 1, maxLimit))
    , ack(ack && !ack->isEmpty() ? std::move(ack) : std::nullopt) {}

bool MCPEventsList::supportsPollDelivery() const {
    // std::all_of is true for an empty range, so without this check a server that lists no events
    // would count as supporting polling.
    if (events.isEmpty())
        return false;
    // An event without a delivery list counts as not offering polling. One event with ["poll",
    // "push"] and another with no list therefore give false.
    return std::all_of(events.begin(), events.end(), [](const Event& event) {
        return event.delivery && event.delivery->contains(QStringLiteral("poll"));
    });
}

// Only "id" is required. The plain optional members still fail the decoding when they are present
// with the wrong type.
MCPSubscription JsonCodec<MCPSubscription>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    MCPSubscription subscription;
    subscription.id = decodeRequired<QString>(object, QLatin1StringView("id"), path);
    subscription.connectionId = optionalMember<QString>(object, QLatin1StringView("connectionId"), path);
    subscription.refreshBefore = optionalMember<QDateTime>(object, QLatin1StringView("refreshBefore"), path);
    subscription.cursor = optionalMember<QString>(object, QLatin1StringView("cursor"), path);
    // Missing and null read as false, but a value that is not a boolean still fails.
    subscription.truncated =
        optionalMember<bool>(object, QLatin1StringView("truncated"), path).value_or(false);
    subscription.delivery =
        decodeLossyIfPresent<MCPEventDelivery>(object, QLatin1StringView("delivery"), path);
    subscription.workspace =
        decodeLossyIfPresent<AgentWorkspace>(object, QLatin1StringView("workspace"), path);
    return subscription;
}

// `truncated` is written even when false, so a record decoded without that member gains an
// explicit false when it is encoded again.
QJsonValue JsonCodec<MCPSubscription>::encode(const MCPSubscription& value) {
    QJsonObject object;
    object.insert(QLatin1StringView("id"), value.id);
    insertOptional(object, QLatin1StringView("connectionId"), value.connectionId);
    insertOptional(object, QLatin1StringView("refreshBefore"), value.refreshBefore);
    insertOptional(object, QLatin1StringView("cursor"), value.cursor);
    object.insert(QLatin1StringView("truncated"), value.truncated);
    insertOptional(object, QLatin1StringView("delivery"), value.delivery);
    insertOptional(object, QLatin1StringView("workspace"), value.workspace);
    return object;
}

// Fills a default-constructed request field by field and so does not pass through the clamping
// constructor. A "waitMs" of 60000 stays 60000 here, and an empty "ack" stays an empty list.
MCPPollRequest JsonCodec<MCPPollRequest>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    MCPPollRequest request;
    request.subscriptionIds = optionalWholeList<QString>(object, QLatin1StringView("subscriptionIds"), path);
    request.waitMs = decodeRequired<qint64>(object, QLatin1StringView("waitMs"), path);
    request.limit = decodeRequired<qint64>(object, QLatin1StringView("limit"), path);
    request.ack = optionalWholeList<QString>(object, QLatin1StringView("ack"), path);
    return request;
}

// Writes the fields as they stand, so the limits hold only for values that came through the
// clamping constructor.
QJsonValue JsonCodec<MCPPollRequest>::encode(const MCPPollRequest& value) {
    QJsonObject object;
    insertOptional(object, QLatin1StringView("subscriptionIds"), value.subscriptionIds);
    object.insert(QLatin1StringView("waitMs"), value.waitMs);
    object.insert(QLatin1StringView("limit"), value.limit);
    insertOptional(object, QLatin1StringView("ack"), value.ack);
    return object;
}

// With a good event e1, an unreadable one whose "eventId" is "e2" and an unreadable one without an
// id, `events` holds e1 and `unreadableEventIds` holds "e2".
MCPPollResult JsonCodec<MCPPollResult>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    MCPPollResult result;
    // Missing or null leaves the list empty. Any other value that is not a list makes decodeEach
    // throw, which fails the whole answer.
    if (const auto events = object.member(QLatin1StringView("events")); events && !events->isNull()) {
        // One unreadable event must not hold back the others. Its id, when it has one, is
        // acknowledged with the next poll so that it is not sent again.
        result.events = decodeEach<AgentInboxEvent>(
            *events, path.key("events"), [&result](JsonRef element, const DecodingError& error) {
                std::optional<QString> id;
                // The element can be any JSON value, such as a number or a string, so its kind is
                // checked before a member is looked up.
                if (element.isObject()) {
                    const auto member = element.member(QLatin1StringView("eventId"));
                    // Only a string serves as an id. A numeric "eventId" is treated like a missing
                    // one.
                    if (member && member->isString())
                        id = member->toString();
                }
                // Without an id there is nothing to acknowledge, so such an event leaves only the
                // log line.
                if (id)
                    result.unreadableEventIds.append(*id);
                qCWarning(AgentLog::mcp, "Skipped an unreadable inbox event %s: %s",
                          qUtf8Printable(id.value_or(QStringLiteral("without id"))), error.what());
            });
    }
    result.cursor = optionalMember<QString>(object, QLatin1StringView("cursor"), path);
    result.refreshBefore = optionalMember<QDateTime>(object, QLatin1StringView("refreshBefore"), path);
    result.acknowledged = optionalMember<qint64>(object, QLatin1StringView("acknowledged"), path).value_or(0);
    // This list is strict, unlike the events: one unreadable status fails the whole answer,
    // including events already decoded.
    result.subscriptions =
        optionalWholeList<MCPPollSubscriptionStatus>(object, QLatin1StringView("subscriptions"), path)
            .value_or(QList<MCPPollSubscriptionStatus>());
    return result;
}

// `unreadableEventIds` is not written. Since equality compares it, a result that skipped events
// with ids differs from its own encoded and decoded copy.
QJsonValue JsonCodec<MCPPollResult>::encode(const MCPPollResult& value) {
    QJsonObject object;
    object.insert(QLatin1StringView("events"), encodeValue(value.events));
    insertOptional(object, QLatin1StringView("cursor"), value.cursor);
    insertOptional(object, QLatin1StringView("refreshBefore"), value.refreshBefore);
    object.insert(QLatin1StringView("acknowledged"), value.acknowledged);
    object.insert(QLatin1StringView("subscriptions"), encodeValue(value.subscriptions));
    return object;
}

// A delivery list with one element that is not a string fails the event, and a null schema is the
// same as no schema.
MCPEventsList::Event JsonCodec<MCPEventsList::Event>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    MCPEventsList::Event event;
    event.name = decodeRequired<QString>(object, QLatin1StringView("name"), path);
    event.description = optionalMember<QString>(object, QLatin1StringView("description"), path);
    event.delivery = optionalWholeList<QString>(object, QLatin1StringView("delivery"), path);
    event.inputSchema = optionalMember<JSONValue>(object, QLatin1StringView("inputSchema"), path);
    event.payloadSchema = optionalMember<JSONValue>(object, QLatin1StringView("payloadSchema"), path);
    return event;
}

QJsonValue JsonCodec<MCPEventsList::Event>::encode(const MCPEventsList::Event& value) {
    QJsonObject object;
    object.insert(QLatin1StringView("name"), value.name);
    insertOptional(object, QLatin1StringView("description"), value.description);
    insertOptional(object, QLatin1StringView("delivery"), value.delivery);
    insertOptional(object, QLatin1StringView("inputSchema"), value.inputSchema);
    insertOptional(object, QLatin1StringView("payloadSchema"), value.payloadSchema);
    return object;
}

// One unreadable event fails the whole list, so supportsPollDelivery() never judges a list from
// which an entry was silently dropped. The workspace is read leniently and cannot cause that
// failure.
MCPEventsList JsonCodec<MCPEventsList>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    MCPEventsList list;
    list.events = requiredWholeList<MCPEventsList::Event>(object, QLatin1StringView("events"), path);
    list.workspace = decodeLossyIfPresent<AgentWorkspace>(object, QLatin1StringView("workspace"), path);
    return list;
}

QJsonValue JsonCodec<MCPEventsList>::encode(const MCPEventsList& value) {
    QJsonObject object;
    object.insert(QLatin1StringView("events"), encodeValue(value.events));
    insertOptional(object, QLatin1StringView("workspace"), value.workspace);
    return object;
}

} // namespace orvane
