#pragma once

#include "api/core/Coding.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// The body of an approval: only the sequence the person last saw.
struct ApproveInput {
    qint64 expectedSequence = 0;
    friend bool operator==(const ApproveInput&, const ApproveInput&) = default;
};
ORVANE_CODING(ApproveInput, field("expectedSequence", &ApproveInput::expectedSequence))

// The body that makes a connection a lead form's responder; none is written as null.
struct AssignResponderInput {
    std::optional<QString> connectionId;
    friend bool operator==(const AssignResponderInput&, const AssignResponderInput&) = default;
};
ORVANE_CODING(AssignResponderInput, nullWhenAbsent("connectionId", &AssignResponderInput::connectionId))

struct AssignResponderResult {
    QString profileId;
    std::optional<QString> connectionId;
    friend bool operator==(const AssignResponderResult&, const AssignResponderResult&) = default;
};
ORVANE_CODING(AssignResponderResult, field("profileId", &AssignResponderResult::profileId),
              field("connectionId", &AssignResponderResult::connectionId))

// One agent connection of the workspace's agent inbox. Only the id is required; the open
// sets of the service (kind, delivery mode, state) stay plain text.
struct InboxConnectionSummary {
    QString id;
    QString name = QStringLiteral("An unnamed agent");
    QString kind = QStringLiteral("webhook");
    std::optional<QString> deliveryMode;
    QString state = QStringLiteral("unknown");
    bool paused = false;
    QList<QString> monitoredProfileIds;
    std::optional<QDateTime> refreshBefore;
    std::optional<QDateTime> lastSeenAt;
    std::optional<bool> live;
    // The answer carried the key "lastSeenAt" at all, null included.
    bool reportsLastSeen = false;

    // An MCP agent that polls and is not live: it lost its sign-in.
    bool isOfflinePoller() const;

    friend bool operator==(const InboxConnectionSummary&, const InboxConnectionSummary&) = default;
};

// One lead form (an agent discovery profile on the wire).
struct LeadFormSummary {
    QString id;
    QString slug;
    QString name;
    bool published = false;
    std::optional<QString> primaryConnectionId;
    bool requiresHumanApproval = true;
    std::optional<QString> capability;
    QList<QString> recipients;
    QList<QString> derivedRecipients; // the names of the wire's recipient objects

    friend bool operator==(const LeadFormSummary&, const LeadFormSummary&) = default;
};

// The two list answers are top-level arrays; elements that cannot be read are dropped.
// These records are only read.
struct InboxConnectionList {
    QList<InboxConnectionSummary> connections;
    friend bool operator==(const InboxConnectionList&, const InboxConnectionList&) = default;
};
struct LeadFormList {
    QList<LeadFormSummary> forms;
    friend bool operator==(const LeadFormList&, const LeadFormList&) = default;
};

template <>
struct JsonCodec<InboxConnectionSummary> {
    static constexpr const char* name = "InboxConnectionSummary";
    static InboxConnectionSummary decode(JsonRef value, const CodingPath& path);
};
template <>
struct JsonCodec<LeadFormSummary> {
    static constexpr const char* name = "LeadFormSummary";
    static LeadFormSummary decode(JsonRef value, const CodingPath& path);
};
template <>
struct JsonCodec<InboxConnectionList> {
    static constexpr const char* name = "InboxConnectionList";
    static InboxConnectionList decode(JsonRef value, const CodingPath& path);
};
template <>
struct JsonCodec<LeadFormList> {
    static constexpr const char* name = "LeadFormList";
    static LeadFormList decode(JsonRef value, const CodingPath& path);
};

} // namespace orvane
