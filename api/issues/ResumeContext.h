#pragma once

// The service's re-entry summary of a record: where it stands, what happened lately and
// what to do next.

#include "api/core/Coding.h"
#include "api/issues/AttachmentRecords.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/issues/IssueRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

// A project, initiative or cycle as an open record: four known fields and everything else
// the service sent, unchanged.
struct ResumeEntity {
    QString id;
    std::optional<QString> name;
    std::optional<QString> status;
    std::optional<QDateTime> updatedAt;
    QMap<QString, JSONValue> extra;

    friend bool operator==(const ResumeEntity&, const ResumeEntity&) = default;
};

template <>
struct JsonCodec<ResumeEntity> {
    static constexpr const char* name = "ResumeEntity";
    static ResumeEntity decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const ResumeEntity& entity);
};

struct IssueResumeContext {
    Issue issue;
    QList<IssueComment> latestComments;
    QList<ActivityEvent> recentActivity;
    QList<IssueRelation> relations;
    QDateTime lastTouchedAt;
    qint64 staleForDays = 0;
    QString currentStateSummary;
    QList<QString> suggestedNextActions; // every element must be text

    const QString& id() const { return issue.id; }
    friend bool operator==(const IssueResumeContext&, const IssueResumeContext&) = default;
};
ORVANE_CODING(IssueResumeContext, field("issue", &IssueResumeContext::issue),
              field("latestComments", &IssueResumeContext::latestComments),
              field("recentActivity", &IssueResumeContext::recentActivity),
              field("relations", &IssueResumeContext::relations),
              field("lastTouchedAt", &IssueResumeContext::lastTouchedAt),
              field("staleForDays", &IssueResumeContext::staleForDays),
              field("currentStateSummary", &IssueResumeContext::currentStateSummary))

struct GenericResumeContext {
    ResumeEntity entity;
    QList<ActivityEvent> recentActivity;
    QDateTime lastTouchedAt;
    qint64 staleForDays = 0;
    QString currentStateSummary;
    QList<QString> suggestedNextActions; // every element must be text

    friend bool operator==(const GenericResumeContext&, const GenericResumeContext&) = default;
};
ORVANE_CODING(GenericResumeContext, field("entity", &GenericResumeContext::entity),
              field("recentActivity", &GenericResumeContext::recentActivity),
              field("lastTouchedAt", &GenericResumeContext::lastTouchedAt),
              field("staleForDays", &GenericResumeContext::staleForDays),
              field("currentStateSummary", &GenericResumeContext::currentStateSummary))

namespace coding {
// A required list of texts read whole: one element that is not text fails it.
QList<QString> decodeRequiredTextList(JsonRef object, QLatin1StringView key, const CodingPath& path);
} // namespace coding

// The listed fields, plus the next actions, which unlike the other lists are strict.
template <class Context>
struct ResumeContextCodec {
    static constexpr const char* name = Coding<Context>::name;
    static Context decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path, name);
        Context context{};
        decodeFields(context, object, path);
        context.suggestedNextActions =
            coding::decodeRequiredTextList(object, QLatin1StringView("suggestedNextActions"), path);
        return context;
    }
    static QJsonValue encode(const Context& context) {
        QJsonObject object;
        encodeFields(context, object);
        object.insert(QLatin1StringView("suggestedNextActions"), encodeValue(context.suggestedNextActions));
        return object;
    }
};
template <>
struct JsonCodec<IssueResumeContext> : ResumeContextCodec<IssueResumeContext> {};
template <>
struct JsonCodec<GenericResumeContext> : ResumeContextCodec<GenericResumeContext> {};

} // namespace orvane
