/*
 * Turns spoken arguments into typed values, confirmation lines and tool results for the work
 * tools. Text, days, people and statuses are first read or resolved; what cannot be understood
 * becomes a clarifying question, handed back as a ToolPlan that the caller must return at once.
 * The change functions compare a wanted value with the current one and write the field and the
 * ChangeCard together, so unlessChanged has to run after them. The pick functions have no current
 * value and add plain confirmation lines. Plans for status updates hold their work in a closure
 * that runs only when the plan is carried out.
 */
#include "ai/tools/work/WorkToolSupport.h"

#include "ai/dispatch/NameMatching.h"
#include "kit/workspace/RelativeDate.h"

#include <QTimeZone>

namespace orvane::worktools {

using namespace Qt::StringLiterals;

namespace {

// Gives the wire word of an argument enum by using the enumerator's number as an index into
// rawValues. The table must therefore follow the enum's order and have an entry for each value; an
// enumerator without one would read past its end.
template <class E>
QString rawWord(E value) {
    return QString::fromLatin1(ArgumentEnumInfo<E>::rawValues[static_cast<size_t>(value)]);
}

QDate toDate(const CalendarDay& day) {
    return QDate(static_cast<int>(day.year), static_cast<int>(day.month), static_cast<int>(day.day));
}

CalendarDay fromDate(const QDate& date) {
    return CalendarDay{date.year(), date.month(), date.day()};
}

} // namespace

QString quoted(const QString& text) {
    return u"\u201C"_s + text + u"\u201D"_s;
}

QString arrow(const QString& from, const QString& to) {
    return from + u" \u2192 "_s + to;
}

QString dash() {
    return u"\u2014"_s;
}

QString shownDay(const CalendarDay& day) {
    return RelativeDate::dueDay(day);
}

QString shownDay(const std::optional<CalendarDay>& day) {
    return day ? shownDay(*day) : dash();
}

// Folds absent, empty and whitespace-only text into one case, no value, and trims the rest: "
// login  " gives "login". Callers can then test a single optional and never store the outer
// spaces.
std::optional<QString> nonBlank(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QString trimmedText = text->trimmed();
    if (trimmedText.isEmpty())
        return std::nullopt;
    return trimmedText;
}

ToolPlan question(const QString& text) {
    return ToolPlan::clarify(ToolResult::clarification(text));
}

QString issueNotFoundQuestion(const QString& reference) {
    return u"I couldn\u2019t find "_s + reference + u". Search for the issue first."_s;
}

QString unreadableDate(const QString& phrase) {
    return u"I couldn\u2019t read the date "_s + quoted(phrase) + u". When exactly?"_s;
}

QString nothingToChange(const QString& name) {
    return u"Nothing to change on "_s + name + u" \u2014 it already matches."_s;
}

QString issueLine(const Issue& issue) {
    return issue.identifier + u" \u2014 "_s + truncateWithEllipsis(issue.title, 50);
}

// A relation is stored from its source's side, so the source reads the stored word and the other
// end reads the inverse. If A blocks B, the word seen from B is blocked_by. An id that is not the
// source is taken to be the target, so pass one of the two ends.
QString relationWordFrom(const IssueRelation& relation, const QString& issueId) {
    if (relation.sourceIssueId == issueId)
        return relation.relation.wireValue();
    switch (relation.relation.kind()) {
    case IssueRelationType::blocks:
        return u"blocked_by"_s;
    case IssueRelationType::blockedBy:
        return u"blocks"_s;
    case IssueRelationType::duplicates:
        return u"duplicated_by"_s;
    // relatesTo reads the same from both sides, and an unknown kind has no known inverse, so both
    // keep the stored word.
    case IssueRelationType::relatesTo:
    case IssueRelationType::unknown:
        break;
    }
    return relation.relation.wireValue();
}

JSONValue textArray(const QStringList& texts) {
    QList<JSONValue> values;
    for (const QString& text : texts)
        values.append(JSONValue(text));
    return JSONValue(values);
}

ToolResult withChip(QString json, SuggestionChip chip) {
    ToolResult result;
    result.json = std::move(json);
    result.chips.append(std::move(chip));
    return result;
}

ToolResult recordResult(const QString& status, const QString& key, const QString& name, SuggestionChip chip,
                        QList<std::pair<QString, JSONValue>> extra) {
    // The record's own key goes in front of the caller's extra pairs; extra is taken by value, so
    // the caller's list is not altered.
    extra.prepend({key, name});
    return withChip(ToolJSON::status(status, extra), std::move(chip));
}

// Has three outcomes: blank phrase, both members empty; unreadable phrase, only question set;
// readable phrase, only day set. An empty day alone does not tell the first two apart, so callers
// check question before day.
DayReading readDay(const AssistantToolContext& context, const std::optional<QString>& phrase) {
    const auto text = nonBlank(phrase);
    if (!text)
        return {};
    const auto day = context.resolveDay(*text);
    if (!day)
        return {std::nullopt, question(unreadableDate(*text))};
    return {day, std::nullopt};
}

// Compares names in normalized form but returns the label's own spelling, taking the first label
// that fits. A label spoken twice is matched once. Names without a label are returned as spoken,
// and repeats among those are kept.
LabelMatch resolveLabels(const QList<QString>& spoken, const QList<Label>& labels) {
    LabelMatch match;
    for (const QString& name : spoken) {
        const QString folded = normalizeForMatching(name);
        const Label* found = nullptr;
        for (const Label& label : labels) {
            if (normalizeForMatching(label.name) == folded) {
                found = &label;
                break;
            }
        }
        if (!found)
            match.unmatched.append(name);
        else if (!match.matched.contains(found->name))
            match.matched.append(found->name);
    }
    return match;
}

// The day depends on the machine's time zone: an instant late in the evening in UTC can already be
// the next day locally. Converting before taking the date is what makes this the local day.
CalendarDay localDay(const QDateTime& instant) {
    return fromDate(instant.toLocalTime().date());
}

QDateTime localDayStart(const CalendarDay& day) {
    return QDateTime(toDate(day), QTime(0, 0));
}

// Both ends of the returned window are inclusive, and the days are counted in local time.
std::pair<CalendarDay, CalendarDay> dueWindow(DueWithinArgument window, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    // Weeks run Monday to Sunday (Qt numbers Monday 1 to Sunday 7).
    const QDate sunday = today.addDays(7 - today.dayOfWeek());
    switch (window) {
    case DueWithinArgument::today:
        return {fromDate(today), fromDate(today)};
    case DueWithinArgument::tomorrow:
        return {fromDate(today.addDays(1)), fromDate(today.addDays(1))};
    case DueWithinArgument::this_week:
        // This week starts today and not on Monday, so days already past are left to overdue.
        return {fromDate(today), fromDate(sunday)};
    case DueWithinArgument::next_week:
        return {fromDate(sunday.addDays(1)), fromDate(sunday.addDays(7))};
    case DueWithinArgument::overdue:
        break;
    }
    // Overdue ends yesterday, which keeps work due today out of it. The early first day merely
    // stands for an open start, since the window needs two ends. It sits after the switch so that
    // every path returns.
    return {CalendarDay{1970, 1, 1}, fromDate(today.addDays(-1))};
}

Health healthOf(HealthArgument health) {
    return Health::fromWire(wireWord(health));
}

// Decides between new content and removal, and returns either an edit or a question. Text, health
// or both make a content edit; removed true alone makes a removal; removed together with either,
// or nothing at all, is asked about. Whatever part was not given is filled from the current
// values: health alone keeps the current text, and text alone keeps the current health.
UpdateEdit chooseUpdateEdit(const std::optional<QString>& bodyMd, std::optional<HealthArgument> health,
                            std::optional<bool> removed, const Health& currentHealth,
                            const QString& currentText) {
    const auto text = nonBlank(bodyMd);
    // removed set to false counts as not given, so false with no text and no health still leads to
    // the question.
    const bool remove = removed == true;
    if ((text && remove) || (!text && remove && health) || (!text && !remove && !health))
        return {std::nullopt,
                question(u"Give the new text or health to edit the update, or removed true, not both."_s)};
    if (remove)
        return {EditStatusUpdateInput::archived(true), std::nullopt};
    return {EditStatusUpdateInput::content(health ? healthOf(*health) : currentHealth,
                                           text.value_or(currentText)),
            std::nullopt};
}

QList<ConfirmLine> editSummaryLines(const EditStatusUpdateInput& edit, const QString& currentText) {
    if (const auto* content = std::get_if<EditStatusUpdateInput::Content>(&edit.change)) {
        return {{u"Health"_s, content->health.title(), std::nullopt},
                {u"Update"_s, truncateWithEllipsis(content->bodyMd, 200), std::nullopt}};
    }
    return {{u"Remove update"_s, truncateWithEllipsis(currentText, 200), std::nullopt}};
}

// Nothing is posted here: the plan shows the lines, and the closure posts when it is called. The
// text is shortened to 200 on the card only, and the whole trimmed text is what gets posted.
ToolPlan postUpdatePlan(const QString& kind, const QString& name, HealthArgument health,
                        const QString& bodyMd,
                        std::function<QCoro::Task<ToolResult>(PostStatusUpdateInput)> post) {
    const Health chosen = healthOf(health);
    const QList<ConfirmLine> lines{{kind, name, std::nullopt},
                                   {u"Health"_s, chosen.title(), std::nullopt},
                                   {u"Update"_s, truncateWithEllipsis(bodyMd, 200), std::nullopt}};
    const PostStatusUpdateInput input{chosen, bodyMd.trimmed()};
    // post and input are captured by value because the closure outlives this call.
    return ToolPlan::confirm(lines, [post, input]() { return post(input); });
}

ToolPlan
editUpdatePlan(const QString& kind, const QString& name, const std::optional<OwnUpdate>& latest,
               const std::optional<QString>& bodyMd, std::optional<HealthArgument> health,
               std::optional<bool> removed,
               std::function<QCoro::Task<ToolResult>(QString, EditStatusUpdateInput, UpdateEditFrom)> edit) {
    // Without an update of the person's own there is no id to edit and no text or health to fill
    // the gaps from, so this test comes before the choice is made.
    if (!latest)
        return question(u"You have no update on "_s + name + u" to change."_s);
    const UpdateEdit choice = chooseUpdateEdit(bodyMd, health, removed, latest->health, latest->bodyMd);
    if (choice.question)
        return *choice.question;
    QList<ConfirmLine> lines{{kind, name, std::nullopt}};
    lines += editSummaryLines(*choice.edit, latest->bodyMd);
    const QString updateId = latest->id;
    const EditStatusUpdateInput change = *choice.edit;
    // Lets the edit function work out the change again from the health and text held at that
    // moment. If only health was given and the text has changed since the card was shown, the
    // newer text is kept instead of the older copy inside change. Whether a question arises
    // depends on the arguments alone, and they passed above, so the fallback to change is just a
    // guard.
    const UpdateEditFrom from = [bodyMd, health, removed, change](const Health& held, const QString& text) {
        return chooseUpdateEdit(bodyMd, health, removed, held, text).edit.value_or(change);
    };
    return ToolPlan::confirm(lines,
                             [edit, updateId, change, from]() { return edit(updateId, change, from); });
}

// Keeps the two lists in step, one word and one line for each change. unlessChanged relies on
// changed being empty exactly when nothing was added.
void ChangeCard::add(const QString& word, const QString& title, const QString& value) {
    changed.append(word);
    lines.append({title, value, std::nullopt});
}

// Returns a plan only when the name needs clarifying; no value means carry on, whether or not
// something changed. The field and the card are touched together and only on a real change, so an
// untouched field means leave the person as is.
std::optional<ToolPlan> changePerson(const AssistantToolContext& context, const QString& spoken,
                                     const std::optional<QString>& current, const QString& title,
                                     const QString& word, Patch<QString>& field, ChangeCard& card) {
    const AssistantWorkspaceContext& meta = context.meta;
    if (AssistantToolContext::isClearingWord(spoken)) {
        if (current) {
            // An explicit null clears the person, which differs from leaving the patch untouched.
            // When nobody is set there is nothing to clear, and neither the field nor the card is
            // changed.
            field = Patch<QString>::null();
            card.add(word, title, arrow(meta.userName(current).value_or(dash()), u"Nobody"_s));
        }
        return std::nullopt;
    }
    const auto member = context.resolveMember(spoken);
    if (!member.isFound())
        return ToolPlan::clarify(*member.clarification());
    // An empty optional differs from every id, so a first assignment counts as a change and the
    // card line starts from Nobody.
    if (current != member.record().id) {
        field = member.record().id;
        card.add(word, title,
                 arrow(meta.userName(current).value_or(u"Nobody"_s),
                       meta.userName(member.record().id).value_or(member.record().label)));
    }
    return std::nullopt;
}

// A blank phrase and a day equal to the current one both leave field and card alone; only an
// unreadable phrase stops the caller with a question. This function sets days but does not clear
// them.
std::optional<ToolPlan> changeDay(const AssistantToolContext& context, const std::optional<QString>& phrase,
                                  const std::optional<CalendarDay>& current, const QString& title,
                                  const QString& word, Patch<CalendarDay>& field, ChangeCard& card) {
    const DayReading reading = readDay(context, phrase);
    if (reading.question)
        return reading.question;
    const std::optional<CalendarDay>& day = reading.day;
    if (!day || current == day)
        return std::nullopt;
    field = *day;
    card.add(word, title, arrow(shownDay(current), shownDay(*day)));
    return std::nullopt;
}

// The trimmed name is what gets compared and stored, so adding only outer spaces is no change, and
// a blank name cannot erase the current one.
void changeName(const std::optional<QString>& name, const QString& current, std::optional<QString>& field,
                ChangeCard& card) {
    const auto chosen = nonBlank(name);
    if (!chosen || *chosen == current)
        return;
    field = chosen;
    card.add(u"name"_s, u"Name"_s, arrow(current, *chosen));
}

// Blank text means no change, not clearing, even though a patch could carry null. The card shows
// at most 120 of the new text while the field receives all of it.
void changeText(const std::optional<QString>& text, const std::optional<QString>& current,
                const QString& title, const QString& word, Patch<QString>& field, ChangeCard& card) {
    const auto chosen = nonBlank(text);
    if (!chosen || current == chosen)
        return;
    field = *chosen;
    card.add(word, title, truncateWithEllipsis(*chosen, 120));
}

// Asking for the state the record already has adds nothing. Otherwise the new value picks the
// wording, on for true and off for false, and the line's value is the record's name in place of an
// old and new pair.
void changeFlag(std::optional<bool> wanted, bool current, const FlagWords& on, const FlagWords& off,
                const QString& name, std::optional<bool>& field, ChangeCard& card) {
    if (!wanted || *wanted == current)
        return;
    field = *wanted;
    const FlagWords& words = *wanted ? on : off;
    card.add(words.word, words.title, name);
}

// Call this once all the change functions have run on the card. Called earlier, it would report
// nothing to change while changes were still to come.
std::optional<ToolPlan> unlessChanged(const ChangeCard& card, const QString& name) {
    if (!card.changed.isEmpty())
        return std::nullopt;
    return question(nothingToChange(name));
}

namespace {

// The argument enum and the status are different types, so they are compared by wire word. Project
// and initiative statuses share this through the two overloads below. No value means the status
// stays, either because none was given or because it is the same.
template <class Status, class Argument>
std::optional<Status> changedStatus(const std::optional<Argument>& status, const Status& current,
                                    ChangeCard& card) {
    if (!status)
        return std::nullopt;
    const QString word = wireWord(*status);
    if (word == current.wireValue())
        return std::nullopt;
    card.add(u"status"_s, u"Status"_s, arrow(current.title(), Status::fromWire(word).title()));
    return Status::fromWire(word);
}

} // namespace

std::optional<ProjectStatus> changeStatus(const std::optional<ProjectStatusArgument>& status,
                                          const ProjectStatus& current, ChangeCard& card) {
    return changedStatus(status, current, card);
}

std::optional<InitiativeStatus> changeStatus(const std::optional<InitiativeStatusArgument>& status,
                                             const InitiativeStatus& current, ChangeCard& card) {
    return changedStatus(status, current, card);
}

// There is no current person to compare with, so any member that resolves is stored and listed.
// The member's own label stands in when the workspace has no name for the id.
std::optional<ToolPlan> pickPerson(const AssistantToolContext& context, const QString& spoken,
                                   const QString& title, std::optional<QString>& field,
                                   QList<ConfirmLine>& lines) {
    const auto member = context.resolveMember(spoken);
    if (!member.isFound())
        return ToolPlan::clarify(*member.clarification());
    field = member.record().id;
    lines.append(
        {title, context.meta.userName(member.record().id).value_or(member.record().label), std::nullopt});
    return std::nullopt;
}

// A blank phrase adds neither a field value nor a line, so the confirmation lists only what was
// actually given.
std::optional<ToolPlan> pickDay(const AssistantToolContext& context, const std::optional<QString>& phrase,
                                const QString& title, std::optional<CalendarDay>& field,
                                QList<ConfirmLine>& lines) {
    const DayReading reading = readDay(context, phrase);
    if (reading.question)
        return reading.question;
    if (reading.day) {
        field = reading.day;
        lines.append({title, shownDay(*reading.day), std::nullopt});
    }
    return std::nullopt;
}

void pickText(const std::optional<QString>& text, const QString& title, std::optional<QString>& field,
              QList<ConfirmLine>& lines) {
    const auto chosen = nonBlank(text);
    if (!chosen)
        return;
    field = chosen;
    lines.append({title, truncateWithEllipsis(*chosen, 120), std::nullopt});
}

SuggestionChip projectChip(const Project& project) {
    return SuggestionChip::open(project.name, u"/projects/"_s + project.id);
}

// The result word follows the edit that was made and not the arguments: an Archived change reports
// removed, any other reports edited.
ToolResult updateEditResult(const EditStatusUpdateInput& edit, const QString& key, const QString& name,
                            SuggestionChip chip) {
    const bool removal = std::holds_alternative<EditStatusUpdateInput::Archived>(edit.change);
    return recordResult(removal ? u"removed"_s : u"edited"_s, key, name, std::move(chip));
}

QString wireWord(IssuePriorityArgument priority) {
    return rawWord(priority);
}
QString wireWord(HealthArgument health) {
    return rawWord(health);
}
QString wireWord(ProjectStatusArgument status) {
    return rawWord(status);
}
QString wireWord(InitiativeStatusArgument status) {
    return rawWord(status);
}

// Trims and lowercases first, so " Backlog " is looked up as "backlog". fromWire also returns a
// value for a word it does not know, hence the isKnown test; no value tells statusFilter to try
// the team's status names.
std::optional<WorkflowStatusType> statusType(const QString& text) {
    const WorkflowStatusType type = WorkflowStatusType::fromWire(text.trimmed().toLower());
    if (!type.isKnown())
        return std::nullopt;
    return type;
}

} // namespace orvane::worktools
