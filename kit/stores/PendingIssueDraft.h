#pragma once

// An issue already resolved against the workspace (team, member, project, labels, due date)
// that waits, in memory only, for the new-issue composer to take it.

#include "api/core/CalendarDay.h"
#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"

#include <optional>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// A reference resolved from a spoken name: its identifier and the name shown for it.
struct ResolvedField {
    QString id;
    QString label;

    friend bool operator==(const ResolvedField&, const ResolvedField&) = default;
};
ORVANE_CODING(ResolvedField, field("id", &ResolvedField::id), field("label", &ResolvedField::label))

size_t qHash(const ResolvedField& field, size_t seed = 0);

// A due date: the day the spoken phrase gave, or only the phrase when no day could be made.
class DraftDueDate {
public:
    struct Unresolved {
        QString spoken;
        friend bool operator==(const Unresolved&, const Unresolved&) = default;
    };

    static DraftDueDate resolved(CalendarDay day) { return DraftDueDate(day); }
    static DraftDueDate unresolved(QString spoken) { return DraftDueDate(Unresolved{std::move(spoken)}); }

    bool isResolved() const { return std::holds_alternative<CalendarDay>(m_value); }
    // The day of a resolved date.
    std::optional<CalendarDay> day() const;
    // The phrase of an unresolved date.
    std::optional<QString> spoken() const;

    friend bool operator==(const DraftDueDate&, const DraftDueDate&) = default;

private:
    explicit DraftDueDate(std::variant<CalendarDay, Unresolved> value)
        : m_value(std::move(value)) {}
    std::variant<CalendarDay, Unresolved> m_value;
};

size_t qHash(const DraftDueDate& date, size_t seed = 0);

// {"resolved": {"_0": day}} or {"unresolved": {"spoken": phrase}}: exactly one of the two.
template <>
struct JsonCodec<DraftDueDate> {
    static constexpr const char* name = "DraftDueDate";
    static DraftDueDate decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const DraftDueDate& date);
};

struct PendingIssueDraft {
    QString transcript;
    std::optional<QString> teamId;
    QString title;
    std::optional<QString> descriptionMd;
    std::optional<IssuePriority> priority;
    std::optional<ResolvedField> assignee;
    std::optional<ResolvedField> project;
    std::optional<QString> initiativeId;
    QList<QString> labelNames;
    QList<QString> unmatchedLabels;
    std::optional<DraftDueDate> dueDate;
    std::optional<QString> comment;

    friend bool operator==(const PendingIssueDraft&, const PendingIssueDraft&) = default;
};
ORVANE_CODING(PendingIssueDraft, field("transcript", &PendingIssueDraft::transcript),
              field("teamId", &PendingIssueDraft::teamId), field("title", &PendingIssueDraft::title),
              field("descriptionMd", &PendingIssueDraft::descriptionMd),
              field("priority", &PendingIssueDraft::priority),
              field("assignee", &PendingIssueDraft::assignee), field("project", &PendingIssueDraft::project),
              field("initiativeId", &PendingIssueDraft::initiativeId),
              field("labelNames", &PendingIssueDraft::labelNames),
              field("unmatchedLabels", &PendingIssueDraft::unmatchedLabels),
              field("dueDate", &PendingIssueDraft::dueDate), field("comment", &PendingIssueDraft::comment))

size_t qHash(const PendingIssueDraft& draft, size_t seed = 0);

// Both label lists are required and read whole: a draft without them is not one this
// application made.
template <>
struct JsonCodec<PendingIssueDraft> {
    static constexpr const char* name = "PendingIssueDraft";
    static PendingIssueDraft decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const PendingIssueDraft& draft);
};

} // namespace orvane
