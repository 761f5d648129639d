/*
 * Holds the values exchanged about a person's notifications and ties each one to its JSON keys
 * through the ORVANE_CODING list beside it. A page carries entries, an entry carries a payload
 * with the reasons for it, and small separate records carry the unread total and the read or
 * unread choice. The payload is the lenient part: its keys are listed as tolerant, while the
 * records around it use plain field. Equality is defaulted, so it compares every member.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"
#include "api/inbox/FollowState.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// Why the person received a notification, in the service's words.
struct NotificationReason {
    QString category;
    QString reason;
    friend bool operator==(const NotificationReason&, const NotificationReason&) = default;
};
ORVANE_CODING(NotificationReason, field("category", &NotificationReason::category),
              field("reason", &NotificationReason::reason))

struct NotificationProvenance {
    QString source;
    std::optional<QString> clientId;
    friend bool operator==(const NotificationProvenance&, const NotificationProvenance&) = default;
};
ORVANE_CODING(NotificationProvenance, field("source", &NotificationProvenance::source),
              field("clientId", &NotificationProvenance::clientId))

// What a notification says. Every field falls back on its own, so one odd value never
// loses the notification.
struct NotificationPayload {
    std::optional<qint64> version;
    // Starts as an unknown type, so a payload without a usable type is not mistaken for a real
    // subject. The coding list below names the same fallback; keep the two alike, or a fresh
    // payload and one that fell back would differ.
    NotificationSubjectType subjectType = NotificationSubjectType::withUnknown(QString());
    QString subjectId;
    QString title;
    QString summary;
    QString path;
    std::optional<QString> workspaceName;
    std::optional<QString> actorName;
    std::optional<QString> via;
    std::optional<NotificationProvenance> provenance;
    std::optional<JSONValue> reminder; // its presence marks a reminder
    std::optional<QString> commentId;
    std::optional<QString> updateId;
    friend bool operator==(const NotificationPayload&, const NotificationPayload&) = default;
};
// Plain strings fall back to empty text, optionals to no value. A title sent as an object, say,
// leaves the title empty while summary and path keep what was sent. A member left out of this list
// would still count in operator== but would not travel in the JSON.
ORVANE_CODING(NotificationPayload, tolerant("version", &NotificationPayload::version),
              tolerant("subjectType", &NotificationPayload::subjectType,
                       NotificationSubjectType::withUnknown(QString())),
              tolerant("subjectId", &NotificationPayload::subjectId, QString()),
              tolerant("title", &NotificationPayload::title, QString()),
              tolerant("summary", &NotificationPayload::summary, QString()),
              tolerant("path", &NotificationPayload::path, QString()),
              tolerant("workspaceName", &NotificationPayload::workspaceName),
              tolerant("actorName", &NotificationPayload::actorName),
              tolerant("via", &NotificationPayload::via),
              tolerant("provenance", &NotificationPayload::provenance),
              tolerant("reminder", &NotificationPayload::reminder),
              tolerant("commentId", &NotificationPayload::commentId),
              tolerant("updateId", &NotificationPayload::updateId))

struct NotificationInboxEntry {
    QString id;
    QDateTime createdAt;
    std::optional<QDateTime> readAt;
    NotificationPayload payload;
    QList<NotificationReason> reasons;

    // Derived from readAt alone, so there is no second flag to keep in step: any time in readAt,
    // whatever its value, makes the entry read.
    bool isUnread() const { return !readAt.has_value(); }
    friend bool operator==(const NotificationInboxEntry&, const NotificationInboxEntry&) = default;
};
ORVANE_CODING(NotificationInboxEntry, field("id", &NotificationInboxEntry::id),
              field("createdAt", &NotificationInboxEntry::createdAt),
              field("readAt", &NotificationInboxEntry::readAt),
              field("payload", &NotificationInboxEntry::payload),
              field("reasons", &NotificationInboxEntry::reasons))

struct NotificationInboxPage {
    QList<NotificationInboxEntry> notifications;
    qint64 unreadCount = 0; // the person's total, not this page's
    // A page can come without a cursor, so test it before asking for more.
    std::optional<QString> nextCursor;
    friend bool operator==(const NotificationInboxPage&, const NotificationInboxPage&) = default;
};
ORVANE_CODING(NotificationInboxPage, field("notifications", &NotificationInboxPage::notifications),
              field("unreadCount", &NotificationInboxPage::unreadCount),
              field("nextCursor", &NotificationInboxPage::nextCursor))

struct UnreadCount {
    qint64 unreadCount = 0;
    friend bool operator==(const UnreadCount&, const UnreadCount&) = default;
};
ORVANE_CODING(UnreadCount, field("unreadCount", &UnreadCount::unreadCount))

// The body that marks one notification read or unread.
struct NotificationReadBody {
    // False is a real choice and not a missing one: it marks the notification unread.
    bool read = true;
    friend bool operator==(const NotificationReadBody&, const NotificationReadBody&) = default;
};
ORVANE_CODING(NotificationReadBody, field("read", &NotificationReadBody::read))

} // namespace orvane
