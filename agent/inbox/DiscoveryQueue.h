#pragma once

#include "agent/inbox/StoredDiscoverySubmission.h"

namespace orvane {

// One discovery request of "list_discovery_requests", with the reply sent or drafted.
struct DiscoveryQueueItem {
    struct Response {
        QString responseId;
        QString message;
        std::optional<QDateTime> respondedAt;
        std::optional<JSONValue> structuredResponse; // kept exactly as received
        friend bool operator==(const Response&, const Response&) = default;
    };
    struct Draft {
        QString responseId;
        QString message;
        std::optional<QDateTime> draftedAt;
        friend bool operator==(const Draft&, const Draft&) = default;
    };

    QString requestId;
    std::optional<QString> taskId;
    QString profileId;
    QString status; // the service's word, kept verbatim
    std::optional<QString> source;
    std::optional<QDateTime> createdAt;
    std::optional<StoredDiscoverySubmission> submission;
    std::optional<Response> response;
    std::optional<Draft> draft;

    const QString& id() const { return requestId; }
    friend bool operator==(const DiscoveryQueueItem&, const DiscoveryQueueItem&) = default;
};

// A page of discovery requests, read strictly: one unreadable request fails the page.
struct DiscoveryQueuePage {
    QList<DiscoveryQueueItem> requests;
    bool hasMore = false;
    qint64 offset = 0;
    qint64 limit = 0;
    friend bool operator==(const DiscoveryQueuePage&, const DiscoveryQueuePage&) = default;
};

ORVANE_FLOORING_CODEC(DiscoveryQueueItem::Response)
ORVANE_FLOORING_CODEC(DiscoveryQueueItem::Draft)
ORVANE_FLOORING_CODEC(DiscoveryQueueItem)
ORVANE_FLOORING_CODEC(DiscoveryQueuePage)

// The service's receipt of a write: whether the reply went out or waits for a person.
struct MCPWriteReceipt {
    std::optional<QString> operation;
    std::optional<QString> summary;
    std::optional<QString> headline;
    QList<QString> warnings;
    bool replayed = false;

    bool awaitingApproval() const;
    friend bool operator==(const MCPWriteReceipt&, const MCPWriteReceipt&) = default;
};

ORVANE_FLOORING_CODEC(MCPWriteReceipt)

} // namespace orvane
