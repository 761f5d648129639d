#pragma once

// Texts, questions and small readers shared by the work-management tools.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/arguments/ArgumentEnums.h"
#include "ai/tools/MatchQuestion.h"

#include <functional>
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
// A day as the pages show it ("Jan 8"), in the person's locale.
QString shownDay(const CalendarDay& day);
// An optional day as the pages show it, "—" when not set.
QString shownDay(const std::optional<CalendarDay>& day);

// The text trimmed of white space and line breaks; nothing when absent or blank.
std::optional<QString> nonBlank(const std::optional<QString>& text);

// A plan that asks the person instead of proposing a write.
ToolPlan question(const QString& text);
// "I couldn’t read the date “…”. When exactly?"
QString unreadableDate(const QString& phrase);
// "I couldn’t find ENG-4. Search for the issue first."
QString issueNotFoundQuestion(const QString& reference);
// "Nothing to change on … — it already matches."
QString nothingToChange(const QString& name);
// A card's "Issue" line for the issue a reference resolved to: "ENG-5 — Login page".
QString issueLine(const Issue& issue);

// A stored relation's word as read from one of its issues, in the words the tools answer with:
// the source reads the stored word, the target the other way round ("blocks" reads
// "blocked_by", "duplicates" "duplicated_by"); a kind with no known other side reads as stored.
QString relationWordFrom(const IssueRelation& relation, const QString& issueId);

// A JSON array of texts.
JSONValue textArray(const QStringList& texts);

// A result with one chip.
ToolResult withChip(QString json, SuggestionChip chip);
// A write's result on a named record: the status, the record's name under `key`, any further
// fields, and the chip that opens the record.
ToolResult recordResult(const QString& status, const QString& key, const QString& name, SuggestionChip chip,
                        QList<std::pair<QString, JSONValue>> extra = {});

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

// The person's newest update that is not removed (updates come newest first).
struct OwnUpdate {
    QString id;
    Health health;
    QString bodyMd;
};
template <class Update>
std::optional<OwnUpdate> latestOwnUpdate(const QList<Update>& updates, const std::optional<QString>& userId) {
    for (const Update& update : updates) {
        if (userId && update.authorId == userId && !update.archivedAt)
            return OwnUpdate{update.id, update.health, update.bodyMd};
    }
    return std::nullopt;
}

// Posting a status update on a project or an initiative: the card opens with the record's
// `kind` ("Project", "Initiative") and `post` runs once it is confirmed.
ToolPlan postUpdatePlan(const QString& kind, const QString& name, HealthArgument health,
                        const QString& bodyMd,
                        std::function<QCoro::Task<ToolResult>(PostStatusUpdateInput)> post);
// Changing or removing the person's latest update on a project or an initiative; a question
// when they have none or the arguments do not make one edit.
// `edit` gets the update's id, the edit as the card shows it, and the same edit chosen against
// the update's health and text as they stand when it goes out.
using UpdateEditFrom = std::function<EditStatusUpdateInput(const Health& health, const QString& text)>;
ToolPlan
editUpdatePlan(const QString& kind, const QString& name, const std::optional<OwnUpdate>& latest,
               const std::optional<QString>& bodyMd, std::optional<HealthArgument> health,
               std::optional<bool> removed,
               std::function<QCoro::Task<ToolResult>(QString, EditStatusUpdateInput, UpdateEditFrom)> edit);

// What an update tool changes: the card's lines and the words naming each change.
struct ChangeCard {
    QList<ConfirmLine> lines;
    QStringList changed;

    void add(const QString& word, const QString& title, const QString& value);
};
// The person in a role (a project's lead, an initiative's owner) from a spoken name; a
// clearing word removes them. Sets `field` and notes the change when it differs from
// `current`; the question when the name matches no member.
std::optional<ToolPlan> changePerson(const AssistantToolContext& context, const QString& spoken,
                                     const std::optional<QString>& current, const QString& title,
                                     const QString& word, Patch<QString>& field, ChangeCard& card);
// A day phrase read for a date field, noted ("old → new") when its day differs from `current`;
// the question when the phrase is not a day.
std::optional<ToolPlan> changeDay(const AssistantToolContext& context, const std::optional<QString>& phrase,
                                  const std::optional<CalendarDay>& current, const QString& title,
                                  const QString& word, Patch<CalendarDay>& field, ChangeCard& card);
// A new name, noted ("old → new") when it is not blank and differs from `current`.
void changeName(const std::optional<QString>& name, const QString& current, std::optional<QString>& field,
                ChangeCard& card);
// A longer text (a summary, an objective), noted shortened when it is not blank and differs.
void changeText(const std::optional<QString>& text, const std::optional<QString>& current,
                const QString& title, const QString& word, Patch<QString>& field, ChangeCard& card);
// A yes/no state (archived, completed) set when it differs from `current`, noted on `name`
// with the word and title of setting it (`on`) or of clearing it (`off`).
struct FlagWords {
    QString word;
    QString title;
};
void changeFlag(std::optional<bool> wanted, bool current, const FlagWords& on, const FlagWords& off,
                const QString& name, std::optional<bool>& field, ChangeCard& card);
// The question when the card changes nothing on `name`.
std::optional<ToolPlan> unlessChanged(const ChangeCard& card, const QString& name);
// A status from the model, noted ("old → new") and returned when it differs from `current`.
std::optional<ProjectStatus> changeStatus(const std::optional<ProjectStatusArgument>& status,
                                          const ProjectStatus& current, ChangeCard& card);
std::optional<InitiativeStatus> changeStatus(const std::optional<InitiativeStatusArgument>& status,
                                             const InitiativeStatus& current, ChangeCard& card);

// The fields of a new record, each with its line on the confirmation card.
// A person in a role (a project's lead, an initiative's owner); the question when the name
// matches no member.
std::optional<ToolPlan> pickPerson(const AssistantToolContext& context, const QString& spoken,
                                   const QString& title, std::optional<QString>& field,
                                   QList<ConfirmLine>& lines);
// A day from a phrase (a blank one sets nothing); the question when it is not a day.
std::optional<ToolPlan> pickDay(const AssistantToolContext& context, const std::optional<QString>& phrase,
                                const QString& title, std::optional<CalendarDay>& field,
                                QList<ConfirmLine>& lines);
// A longer text, shown shortened; a blank one sets nothing.
void pickText(const std::optional<QString>& text, const QString& title, std::optional<QString>& field,
              QList<ConfirmLine>& lines);

// The chip that opens a project.
SuggestionChip projectChip(const Project& project);
// The result of an edit of a status update: "removed" or "edited", on the named record.
ToolResult updateEditResult(const EditStatusUpdateInput& edit, const QString& key, const QString& name,
                            SuggestionChip chip);

QString wireWord(IssuePriorityArgument priority);
QString wireWord(HealthArgument health);
QString wireWord(ProjectStatusArgument status);
QString wireWord(InitiativeStatusArgument status);

// An issue status text from the model: a status type's wire word, if it is one.
std::optional<WorkflowStatusType> statusType(const QString& text);

} // namespace orvane::worktools
