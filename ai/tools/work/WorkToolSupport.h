#pragma once

// Texts, questions and small readers shared by the work-management tools.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/arguments/ArgumentEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace orvane::worktools {

// “name”, with typographic quotes.
QString quoted(const QString& text);
// "old → new"
QString arrow(const QString& from, const QString& to);
// "—": a value that is not set.
QString dash();

// The text trimmed of white space and line breaks; nothing when absent or blank.
std::optional<QString> nonBlank(const std::optional<QString>& text);

// A plan that asks the person instead of proposing a write.
ToolPlan question(const QString& text);
// "I couldn’t read the date “…”. When exactly?"
QString unreadableDate(const QString& phrase);
// "Nothing to change on … — it already matches."
QString nothingToChange(const QString& name);

// A JSON array of texts.
JSONValue textArray(const QStringList& texts);

// A result with one chip.
ToolResult withChip(QString json, SuggestionChip chip);

// A day phrase read at planning time: the day, or the question to ask. A blank phrase is
// neither (nothing to read).
struct DayReading {
    std::optional<CalendarDay> day;
    std::optional<ToolPlan> question;
};
DayReading readDay(const AssistantToolContext& context, const std::optional<QString>& phrase);

// Spoken label names against the workspace's labels: each workspace name once, in the
// order spoken; names that match none, as spoken.
struct LabelMatch {
    QStringList matched;
    QStringList unmatched;
};
LabelMatch resolveLabels(const QList<QString>& spoken, const QList<Label>& labels);

// The first and last day (both included) of a due window, in the local calendar.
std::pair<CalendarDay, CalendarDay> dueWindow(DueWithinArgument window, const QDateTime& now);

// The local calendar's day of an instant, and the instant a local day begins.
CalendarDay localDay(const QDateTime& instant);
QDateTime localDayStart(const CalendarDay& day);

// The edit of the person's latest status update (of a project or an initiative), chosen from
// a new text, a health and the removal flag; or the question when they do not make one edit.
struct UpdateEdit {
    std::optional<EditStatusUpdateInput> edit;
    std::optional<ToolPlan> question;
};
UpdateEdit chooseUpdateEdit(const std::optional<QString>& bodyMd, std::optional<HealthArgument> health,
                            std::optional<bool> removed, const Health& currentHealth,
                            const QString& currentText);
// The card lines of an update edit: "Remove update", or "Health" and "Update".
QList<ConfirmLine> editSummaryLines(const EditStatusUpdateInput& edit, const QString& currentText);
Health healthOf(HealthArgument health);

QString wireWord(IssuePriorityArgument priority);
QString wireWord(HealthArgument health);
QString wireWord(ProjectStatusArgument status);
QString wireWord(InitiativeStatusArgument status);

// An issue status text from the model: a status type's wire word, if it is one.
std::optional<WorkflowStatusType> statusType(const QString& text);

} // namespace orvane::worktools
