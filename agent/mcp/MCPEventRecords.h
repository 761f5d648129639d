/*
 * Defines the values exchanged with the server when the agent subscribes to events, polls for them
 * and unsubscribes. A subscribe request carries an event name, a scope and a delivery mode; its
 * answer carries the subscription's id, which a poll request can list. A poll result brings events
 * together with the state of subscriptions, and the ids of its events can go into the `ack` of a
 * later poll. Unsubscribing repeats the name, scope and mode instead of using the id. Records with
 * plain fields are coded through field lists at the end, and those with special rules have their
 * own codecs.
 */
#pragma once

// The records of the server's event extension: events/list, events/subscribe, events/poll and
// events/unsubscribe.

#include "api/core/Coding.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The event names as they appear on the wire.
struct AgentInboxEventName {
    static inline const QString messageReceived = QStringLiteral("agent_inbox.message_received");
    static inline const QString conversationClosed = QStringLiteral("agent_inbox.conversation_closed");
    // Must stay below the two names. Static members are initialised in order of definition, and
    // this list copies both, so a new name also has to be declared above it and added here.
    static inline const QStringList all = {messageReceived, conversationClosed};
};

// The workspace the server says the agent acts in.
struct AgentWorkspace {
    QString id;
    std::optional<QString> name;
    friend bool operator==(const AgentWorkspace&, const AgentWorkspace&) = default;
};

// The mode is a free string rather than an enum, so a mode this code does not know still decodes.
struct MCPEventDelivery {
    QString mode;
    static MCPEventDelivery poll() { return {QStringLiteral("poll")}; }
    friend bool operator==(const MCPEventDelivery&, const MCPEventDelivery&) = default;
};

// The scope of a subscription.
struct MCPEventArguments {
    QString profileId;
    // When absent, the scope names the profile alone.
    std::optional<QString> conversationId;
    friend bool operator==(const MCPEventArguments&, const MCPEventArguments&) = default;
};

// Its name, arguments and delivery are what MCPUnsubscribeRequest has to repeat later, so a caller
// that means to unsubscribe needs to keep them.
struct MCPSubscribeRequest {
    QString name;
    MCPEventArguments arguments;
    MCPEventDelivery delivery;
    std::optional<QString> cursor;
    std::optional<qint64> ttlMs;
    friend bool operator==(const MCPSubscribeRequest&, const MCPSubscribeRequest&) = default;
};

// The answer of events/subscribe. A malformed "delivery" or "workspace" counts as absent.
struct MCPSubscription {
    QString id;
    std::optional<QString> connectionId;
    std::optional<QDateTime> refreshBefore;
    std::optional<QString> cursor;
    // False also stands for an answer that did not mention truncation.
    bool truncated = false;
    std::optional<MCPEventDelivery> delivery;
    std::optional<AgentWorkspace> workspace;
    friend bool operator==(const MCPSubscription&, const MCPSubscription&) = default;
};

// The bounds are enforced by the four-argument constructor alone. The fields are public, and
// neither assigning them nor decoding a request clamps anything.
struct MCPPollRequest {
    // In milliseconds, so one poll waits at most 25 seconds.
    static constexpr qint64 maxWaitMs = 25000;
    static constexpr qint64 maxLimit = 100;

    // None leaves the member out of the request, while an empty list is sent as an empty list. The
    // two are not interchangeable.
    std::optional<QStringList> subscriptionIds;
    // The defaults of `waitMs` and `limit` are the lower ends of their ranges, so a
    // default-constructed request is already within bounds.
    qint64 waitMs = 0;
    qint64 limit = 1;
    std::optional<QStringList> ack;

    // Has to be spelled out because the other constructor suppresses the implicit one, and the
    // codec starts from a default-constructed request.
    MCPPollRequest() = default;
    // Clamps the wait into 0…25000 and the limit into 1…100; an empty acknowledgement list
    // is left out.
    MCPPollRequest(std::optional<QStringList> subscriptionIds, qint64 waitMs, qint64 limit,
                   std::optional<QStringList> ack);

    friend bool operator==(const MCPPollRequest&, const MCPPollRequest&) = default;
};

// One polled event; its identity is `eventId`.
struct AgentInboxEvent {
    struct Payload {
        QString conversationId;
        QString profileId;
        std::optional<QString> messageId;
        // Initialised so that a payload built in code never holds an indeterminate number.
        qint64 sequence = 0;
        friend bool operator==(const Payload&, const Payload&) = default;
    };
    // The id that goes into an acknowledgement. The poll decoder looks for this same member in
    // events it cannot read.
    QString eventId;
    QString name;
    std::optional<QDateTime> timestamp;
    Payload data;
    std::optional<QString> subscriptionId;
    std::optional<QString> cursor;
    std::optional<qint64> attempt;

    const QString& id() const { return eventId; }
    // Compares every member, not just the identity. The same event delivered twice with a
    // different `attempt` is unequal, so duplicates have to be found through id().
    friend bool operator==(const AgentInboxEvent&, const AgentInboxEvent&) = default;
};

// Everything but the id may be missing. The statuses are decoded as a strict list, so one that
// does not decode fails the whole poll answer.
struct MCPPollSubscriptionStatus {
    QString id;
    std::optional<QString> name;
    std::optional<QString> profileId;
    std::optional<QString> conversationId;
    // None means the server did not say, which is different from false. The same holds for
    // `paused`.
    std::optional<bool> active;
    std::optional<QDateTime> expiresAt;
    std::optional<QString> cursor;
    std::optional<QDateTime> lastSuccessAt;
    std::optional<bool> paused;
    friend bool operator==(const MCPPollSubscriptionStatus&, const MCPPollSubscriptionStatus&) = default;
};

// The answer of events/poll. An event that does not decode is left out of `events` (and
// logged) rather than failing the answer; when its "eventId" could be read it is kept in
// `unreadableEventIds`, so the run loop acknowledges it and the server stops sending it.
struct MCPPollResult {
    // Keeps the order of the answer, with skipped events leaving no gap.
    QList<AgentInboxEvent> events;
    std::optional<QString> cursor;
    std::optional<QDateTime> refreshBefore;
    qint64 acknowledged = 0;
    QList<MCPPollSubscriptionStatus> subscriptions;
    QStringList unreadableEventIds; // not on the wire

    // Includes `unreadableEventIds`, so two results with equal wire members can still differ.
    friend bool operator==(const MCPPollResult&, const MCPPollResult&) = default;
};

// The answer of events/list.
struct MCPEventsList {
    struct Event {
        QString name;
        std::optional<QString> description;
        // None and an empty list both count against supportsPollDelivery().
        std::optional<QStringList> delivery;
        // The schemas are kept as raw JSON and are not interpreted here.
        std::optional<JSONValue> inputSchema;
        std::optional<JSONValue> payloadSchema;
        friend bool operator==(const Event&, const Event&) = default;
    };
    QList<Event> events;
    std::optional<AgentWorkspace> workspace;

    // True when there are events and every one offers "poll" delivery.
    bool supportsPollDelivery() const;

    friend bool operator==(const MCPEventsList&, const MCPEventsList&) = default;
};

// Names the subscription by what was subscribed.
struct MCPUnsubscribeRequest {
    // There is no subscription id here, so these three members have to equal those of the
    // subscribe request.
    QString name;
    MCPEventArguments arguments;
    MCPEventDelivery delivery;
    friend bool operator==(const MCPUnsubscribeRequest&, const MCPUnsubscribeRequest&) = default;
};

// Each string is the member's name on the wire, so changing one changes the protocol. Records used
// inside others come first, so that their coding exists when the outer record needs it.
ORVANE_CODING(AgentWorkspace, field("id", &AgentWorkspace::id), field("name", &AgentWorkspace::name))
ORVANE_CODING(MCPEventDelivery, field("mode", &MCPEventDelivery::mode))
ORVANE_CODING(MCPEventArguments, field("profileId", &MCPEventArguments::profileId),
              field("conversationId", &MCPEventArguments::conversationId))
ORVANE_CODING(MCPSubscribeRequest, field("name", &MCPSubscribeRequest::name),
              field("arguments", &MCPSubscribeRequest::arguments),
              field("delivery", &MCPSubscribeRequest::delivery),
              field("cursor", &MCPSubscribeRequest::cursor), field("ttlMs", &MCPSubscribeRequest::ttlMs))
ORVANE_CODING(AgentInboxEvent::Payload, field("conversationId", &AgentInboxEvent::Payload::conversationId),
              field("profileId", &AgentInboxEvent::Payload::profileId),
              field("messageId", &AgentInboxEvent::Payload::messageId),
              field("sequence", &AgentInboxEvent::Payload::sequence))
ORVANE_CODING(AgentInboxEvent, field("eventId", &AgentInboxEvent::eventId),
              field("name", &AgentInboxEvent::name), field("timestamp", &AgentInboxEvent::timestamp),
              field("data", &AgentInboxEvent::data),
              field("subscriptionId", &AgentInboxEvent::subscriptionId),
              field("cursor", &AgentInboxEvent::cursor), field("attempt", &AgentInboxEvent::attempt))
ORVANE_CODING(MCPPollSubscriptionStatus, field("id", &MCPPollSubscriptionStatus::id),
              field("name", &MCPPollSubscriptionStatus::name),
              field("profileId", &MCPPollSubscriptionStatus::profileId),
              field("conversationId", &MCPPollSubscriptionStatus::conversationId),
              field("active", &MCPPollSubscriptionStatus::active),
              field("expiresAt", &MCPPollSubscriptionStatus::expiresAt),
              field("cursor", &MCPPollSubscriptionStatus::cursor),
              field("lastSuccessAt", &MCPPollSubscriptionStatus::lastSuccessAt),
              field("paused", &MCPPollSubscriptionStatus::paused))
ORVANE_CODING(MCPUnsubscribeRequest, field("name", &MCPUnsubscribeRequest::name),
              field("arguments", &MCPUnsubscribeRequest::arguments),
              field("delivery", &MCPUnsubscribeRequest::delivery))

template <>
struct JsonCodec<MCPSubscription> {
    // Passed to requireObject along with the path when decoding starts.
    static constexpr const char* name = "MCPSubscription";
    static MCPSubscription decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPSubscription& value);
};

// Needs its own codec because an id list must decode as a whole or fail.
template <>
struct JsonCodec<MCPPollRequest> {
    static constexpr const char* name = "MCPPollRequest";
    static MCPPollRequest decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPPollRequest& value);
};

// Needs its own codec because events are read one by one, two members have defaults and one field
// stays off the wire.
template <>
struct JsonCodec<MCPPollResult> {
    static constexpr const char* name = "MCPPollResult";
    static MCPPollResult decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPPollResult& value);
};

template <>
struct JsonCodec<MCPEventsList::Event> {
    static constexpr const char* name = "Event";
    static MCPEventsList::Event decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPEventsList::Event& value);
};

// Needs its own codec for the strict event list next to a leniently read workspace.
template <>
struct JsonCodec<MCPEventsList> {
    static constexpr const char* name = "MCPEventsList";
    static MCPEventsList decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPEventsList& value);
};

} // namespace orvane
