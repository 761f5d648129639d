#pragma once

#include "api/core/Coding.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

// A dated piece of customer work: follow-up, call, meeting, site visit or e-mail.
struct CrmActivity {
    QString id;
    qint64 revision = 0;
    QString title;
    QString bodyMd;
    ActivityKind kind = ActivityKind::followUp;
    ActivityStatus status = ActivityStatus::open;
    QDateTime dueAt;
    QString ownerId;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    std::optional<QString> dealId;
    std::optional<QDateTime> archivedAt;
    std::optional<QDateTime> completedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Keys of the fields that were missing or unreadable in the answer and hold a default
    // ("bodyMd", "kind", "status", "ownerId"). An input built from this activity leaves
    // them out, so a change never writes back a value the service did not send. Not part
    // of the value: equality ignores it.
    QSet<QString> defaultedFields;

    friend bool operator==(const CrmActivity& a, const CrmActivity& b);
};
ORVANE_CODING(CrmActivity, field("id", &CrmActivity::id), field("revision", &CrmActivity::revision),
              field("title", &CrmActivity::title), tolerant("bodyMd", &CrmActivity::bodyMd, QString()),
              tolerant("kind", &CrmActivity::kind, ActivityKind::followUp),
              tolerant("status", &CrmActivity::status, ActivityStatus::open),
              field("dueAt", &CrmActivity::dueAt), tolerant("ownerId", &CrmActivity::ownerId, QString()),
              tolerant("companyId", &CrmActivity::companyId), tolerant("contactId", &CrmActivity::contactId),
              tolerant("dealId", &CrmActivity::dealId), tolerant("archivedAt", &CrmActivity::archivedAt),
              tolerant("completedAt", &CrmActivity::completedAt), field("createdAt", &CrmActivity::createdAt),
              field("updatedAt", &CrmActivity::updatedAt))

template <>
struct JsonCodec<CrmActivity> {
    static constexpr const char* name = "CrmActivity";
    static CrmActivity decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const CrmActivity& activity);
};

struct CrmActivityEnvelope {
    CrmActivity activity;
    friend bool operator==(const CrmActivityEnvelope&, const CrmActivityEnvelope&) = default;
};
ORVANE_CODING(CrmActivityEnvelope, field("activity", &CrmActivityEnvelope::activity))

// What the client sends to create or change an activity.
struct ActivityInput {
    QString title;
    QString bodyMd;
    ActivityKind kind = ActivityKind::followUp;
    ActivityStatus status = ActivityStatus::open;
    QDateTime dueAt;
    QString ownerId;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    std::optional<QString> dealId;
    QList<QString> mentionIds;
    // Absent links are written as null (cleared) when set, left out when not.
    bool clearingUnset = false;
    // Keys never written: fields copied from an activity that only held a default.
    QSet<QString> omittedFields;

    // The activity as it stands, with an optional new status and due instant. Fields the
    // activity only defaulted are left out of the write.
    static ActivityInput from(const CrmActivity& activity,
                              std::optional<ActivityStatus> status = std::nullopt,
                              std::optional<QDateTime> dueAt = std::nullopt);

    friend bool operator==(const ActivityInput&, const ActivityInput&) = default;
};

template <>
struct JsonCodec<ActivityInput> {
    static QJsonValue encode(const ActivityInput& input);
    static QList<FieldDescription> describedFields();
};

// The body of a change: the whole input and the revision the caller last read.
struct UpdateActivityBody {
    ActivityInput input;
    qint64 expectedVersion = 0;
    friend bool operator==(const UpdateActivityBody&, const UpdateActivityBody&) = default;
};

template <>
struct JsonCodec<UpdateActivityBody> {
    static QJsonValue encode(const UpdateActivityBody& body);
    // The input's fields, under "input", and the revision.
    static QList<FieldDescription> describedFields();
};

} // namespace orvane
