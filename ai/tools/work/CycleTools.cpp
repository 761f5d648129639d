// Cycles: making one from spoken days or a week, moving an issue in or out, closing one.

#include "ai/dispatch/NameMatching.h"
#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/CycleWeeks.h"
#include "ai/tools/work/WorkToolSupport.h"
#include "api/core/TextTrim.h"

#include <algorithm>
#include <QLocale>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace cycleweeks {

// Recognises only phrases for this week or next week, and returns its Monday and Sunday. An empty
// result tells cycleDay to read the phrase as a date instead.
std::optional<std::pair<CalendarDay, CalendarDay>> weekRange(const QString& phrase, const QDateTime& now) {
    const QString folded = normalizeForMatching(phrase);
    bool next = false;
    // The leading space in the suffix test requires a separate word before the phrase, as in "end
    // of this week". Such a phrase still yields the whole week, and the caller picks the end it
    // needs.
    if (folded == u"this week"_s || folded == u"the week"_s || folded == u"week"_s ||
        folded == u"current week"_s || folded.endsWith(u" this week"_s)) {
        next = false;
    } else if (folded == u"next week"_s || folded.endsWith(u" next week"_s)) {
        next = true;
    } else {
        return std::nullopt;
    }
    // Weeks run Monday to Sunday, whatever the locale's first weekday.
    const QDate today = now.toLocalTime().date();
    // Qt numbers Monday as 1 and Sunday as 7. On Wednesday 10 June 2026 the shift is -2, giving
    // Monday 8 June; for next week it is -2 + 7 = 5, giving 15 June. On a Sunday the shift is -6,
    // so the day still belongs to the week that is ending.
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1) + (next ? 7 : 0));
    const QDate sunday = monday.addDays(6);
    return std::pair{CalendarDay{monday.year(), monday.month(), monday.day()},
                     CalendarDay{sunday.year(), sunday.month(), sunday.day()}};
}

QString defaultName(const QDateTime& start, const QDateTime& end) {
    // The C locale keeps the month in English, in line with the fixed English words around it.
    const QString day = QLocale::c().toString(start.date(), u"MMM d"_s);
    // The end is the midnight after the last day. Monday 8 June to Sunday 14 June arrives with an
    // end of 15 June, a distance of 7, and becomes "Week of Jun 8"; one day more gives 8 and
    // "Cycle from Jun 8".
    return (start.date().daysTo(end.date()) < 8 ? u"Week of "_s : u"Cycle from "_s) + day;
}

} // namespace cycleweeks

namespace {

// A day for one end of a cycle: the week's first or last day, or a date phrase.
std::optional<CalendarDay> cycleDay(const AssistantToolContext& context, const QString& phrase, bool first,
                                    const QDateTime& now) {
    // The week test comes first so that the same phrase can serve both ends: "next week" as start
    // and as end gives that Monday and that Sunday.
    if (const auto week = cycleweeks::weekRange(phrase, now))
        return first ? week->first : week->second;
    return context.resolveDay(phrase);
}

// Pairs the normalized reference, used in texts for the user, with the id that the update call
// needs.
struct FoundIssue {
    QString key;
    QString id;
};

// A cycle that cannot take every issue is still made: the answer names the moves that
// failed, so asking again does not make a second cycle.
QCoro::Task<ToolResult> createCycle(std::shared_ptr<AssistantAPI> api, CreateCycleInput input,
                                    QList<FoundIssue> issues, QString starts, QString ends) {
    // A failure here escapes before any issue is touched. Only the moves below are caught, one by
    // one, so a failed move does not stop the rest.
    const Cycle cycle = co_await api->createCycle(input);
    QStringList moved;
    QStringList failed;
    for (const FoundIssue& issue : issues) {
        UpdateIssueInput move;
        move.cycleId = cycle.id;
        try {
            (void)co_await api->updateIssue(issue.id, move);
            moved.append(issue.key);
        } catch (const std::exception&) {
            failed.append(issue.key);
        }
    }
    // The days arrive as ready text because the end stored in input is the day after the last one,
    // which would read wrongly in the answer.
    QList<std::pair<QString, JSONValue>> fields{
        {u"cycle"_s, cycle.displayName()}, {u"starts"_s, starts}, {u"ends"_s, ends}};
    if (!moved.isEmpty())
        fields.append({u"moved"_s, textArray(moved)});
    if (!failed.isEmpty())
        fields.append({u"failed"_s, textArray(failed)});
    ToolResult result = withChip(ToolJSON::status(u"created"_s, fields),
                                 SuggestionChip::open(cycle.displayName(), u"/cycles/"_s + cycle.id));
    co_return result;
}

QCoro::Task<ToolResult> moveIssue(std::shared_ptr<AssistantAPI> api, QString issueId, QString identifier,
                                  std::optional<Cycle> cycle) {
    UpdateIssueInput input;
    // Without a cycle the field is set to an explicit null, which takes the issue out of its
    // cycle.
    input.cycleId = cycle ? Patch<QString>(cycle->id) : Patch<QString>::null();
    (void)co_await api->updateIssue(issueId, input);
    QList<std::pair<QString, JSONValue>> fields{{u"id"_s, identifier}};
    if (cycle)
        fields.append({u"cycle"_s, cycle->displayName()});
    // The missing cycle also selects the status word, so one function serves both moving and
    // removing.
    ToolResult result = withChip(ToolJSON::status(cycle ? u"moved"_s : u"removed"_s, fields),
                                 SuggestionChip::openIssue(identifier, issueId));
    co_return result;
}

QCoro::Task<ToolResult> closeCycle(std::shared_ptr<AssistantAPI> api, QString cycleId,
                                   CloseCycleInput input) {
    // The counts and the name come from the reply to the close request, not from what was known
    // when the plan was made.
    const CloseCycleResult closed = co_await api->closeCycle(cycleId, input);
    const QString name = closed.cycle.displayName();
    ToolResult result = withChip(ToolJSON::status(u"closed"_s, {{u"cycle"_s, name},
                                                                {u"incomplete"_s, closed.incompleteCount},
                                                                {u"moved"_s, closed.movedCount}}),
                                 SuggestionChip::open(name, u"/cycles/"_s + closed.cycle.id));
    co_return result;
}

} // namespace

QCoro::Task<ToolPlan> CreateCycleTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const auto team = context.resolveTeam(arguments.team);
    // Each check that fails ends the plan with a question, so the confirmation is reached only
    // with a known team and two readable days in order.
    if (auto ask = unlessFound(team))
        co_return std::move(*ask);
    const QDateTime now = context.now ? context.now() : QDateTime::currentDateTime();
    const auto first = cycleDay(context, arguments.startsAt, true, now);
    if (!first) {
        ToolPlan ask = question(unreadableDate(arguments.startsAt));
        co_return ask;
    }
    const auto last = cycleDay(context, arguments.endsAt, false, now);
    if (!last) {
        ToolPlan ask = question(unreadableDate(arguments.endsAt));
        co_return ask;
    }
    if (!(*first < *last)) {
        ToolPlan ask = question(u"The cycle would end before it starts ("_s + first->isoString() +
                                u" \u2192 "_s + last->isoString() + u")."_s);
        co_return ask;
    }
    CreateCycleInput input;
    input.teamKey = team.record().key;
    input.startsAt = localDayStart(*first);
    // The end is exclusive, so the last day counts in full: a cycle ending on 14 June is sent with
    // the start of 15 June. Moving by a calendar day instead of 86'400 seconds keeps local
    // midnight when the clocks change.
    input.endsAt = localDayStart(*last).addDays(1);
    // The default name is computed from both dates, so they must be set before this line.
    input.name = nonBlank(arguments.name).value_or(cycleweeks::defaultName(input.startsAt, input.endsAt));
    QList<ConfirmLine> lines{{u"Name"_s, *input.name, std::nullopt},
                             {u"Team"_s, team.record().name, std::nullopt},
                             {u"Starts"_s, shownDay(*first), std::nullopt},
                             {u"Ends"_s, shownDay(*last), std::nullopt}};

    // Blank references are removed before the limit of ten is applied, so they do not use up
    // places.
    QStringList references;
    for (const QString& reference : arguments.issues.value_or(QList<QString>())) {
        const QString trimmed = trimSpacesAndTabs(reference);
        if (!trimmed.isEmpty())
            references.append(trimmed);
    }
    QList<FoundIssue> found;
    QStringList missing;
    for (qsizetype i = 0; i < references.size() && i < 10; ++i) {
        const QString reference = references[i];
        const QString key = IdentifierIndex::normalize(reference);
        const auto id = co_await context.lookUpIssue(reference);
        // Two spellings may lead to the same issue, so duplicates are recognised by id and the
        // issue is moved once. A reference without an id is reported as missing unless its
        // normalized key is already in the found list.
        const bool idKnown = id && std::any_of(found.cbegin(), found.cend(),
                                               [&](const FoundIssue& issue) { return issue.id == *id; });
        const bool keyKnown = std::any_of(found.cbegin(), found.cend(),
                                          [&](const FoundIssue& issue) { return issue.key == key; });
        if (id && !idKnown)
            found.append({key, *id});
        else if (!id && !keyKnown)
            missing.append(reference);
    }
    // The line appears only if issues were named. If none was found, it shows a dash with the
    // missing ones beside it, so the user sees before confirming that no issue will be moved.
    if (!references.isEmpty()) {
        QStringList keys;
        for (const FoundIssue& issue : found)
            keys.append(issue.key);
        lines.append(
            {u"Issues"_s, keys.isEmpty() ? dash() : keys.join(u", "_s),
             missing.isEmpty() ? std::nullopt : std::optional(u"Not found: "_s + missing.join(u", "_s))});
    }
    auto api = context.api;
    const QString starts = first->isoString();
    const QString ends = last->isoString();
    // Nothing is created until this runs. It owns copies of all it needs, and createCycle takes
    // its parameters by value, so the task does not depend on the lambda or on this plan.
    ToolPlan::Execute execute = [api, input, found, starts, ends]() {
        return createCycle(api, input, found, starts, ends);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> AssignIssueToCycleTool::plan(const Arguments& arguments,
                                                   const AssistantToolContext& context) {
    const auto match = co_await context.resolveIssue(arguments.issue);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(ToolResult::issueNotFound(arguments.issue));
        co_return ask;
    }
    const Issue issue = match.record().issue;
    auto api = context.api;
    const QString issueId = issue.id;
    const QString identifier = issue.identifier;
    // Tested before the cycle lookup, so a word that means "no cycle" is not searched for as a
    // cycle's name.
    if (AssistantToolContext::isClearingWord(arguments.cycle)) {
        // An issue outside any cycle gets a plain reply, as there would be nothing to confirm.
        if (!issue.cycleId) {
            ToolPlan ask = question(identifier + u" isn\u2019t in a cycle."_s);
            co_return ask;
        }
        const QList<ConfirmLine> lines{{u"Issue"_s, identifier, std::nullopt},
                                       {u"Cycle"_s, u"Removed from its cycle"_s, std::nullopt}};
        ToolPlan::Execute execute = [api, issueId, identifier]() {
            return moveIssue(api, issueId, identifier, std::nullopt);
        };
        ToolPlan plan = ToolPlan::confirm(lines, execute);
        co_return plan;
    }
    const auto cycle = co_await context.resolveCycle(arguments.cycle);
    if (auto ask = unlessFound(cycle))
        co_return std::move(*ask);
    const Cycle target = cycle.record();
    // An issue without a cycle compares unequal to every id, so it goes on to the confirmation.
    if (issue.cycleId == target.id) {
        ToolPlan ask = question(identifier + u" is already in "_s + target.displayName() + u"."_s);
        co_return ask;
    }
    const QList<ConfirmLine> lines{{u"Issue"_s, identifier, std::nullopt},
                                   {u"Cycle"_s, target.displayName(), std::nullopt}};
    // The target is copied whole because moveIssue needs its id for the update and its display
    // name for the answer.
    ToolPlan::Execute execute = [api, issueId, identifier, target]() {
        return moveIssue(api, issueId, identifier, target);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> CloseCycleTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const auto cycle = co_await context.resolveCycle(arguments.cycle);
    if (auto ask = unlessFound(cycle))
        co_return std::move(*ask);
    const Cycle closing = cycle.record();
    QList<ConfirmLine> lines{{u"Close"_s, closing.displayName(), std::nullopt}};
    CloseCycleInput input;
    if (const auto into = nonBlank(arguments.moveIncompleteTo)) {
        const auto receiving = co_await context.resolveCycle(*into);
        if (auto ask = unlessFound(receiving))
            co_return std::move(*ask);
        // Compares ids and not the spoken words, since two different phrases can resolve to the
        // same cycle.
        if (receiving.record().id == closing.id) {
            ToolPlan ask = question(u"Unfinished work can\u2019t move into the cycle being closed."_s);
            co_return ask;
        }
        // Set only when a receiving cycle was named. Otherwise the field keeps its default, and
        // the confirmation says that unfinished work stays.
        input.moveIncompleteToCycleId = receiving.record().id;
        lines.append({u"Unfinished work"_s, u"\u2192 "_s + receiving.record().displayName(), std::nullopt});
    } else {
        lines.append({u"Unfinished work"_s, u"Stays in the cycle"_s, std::nullopt});
    }
    auto api = context.api;
    const QString cycleId = closing.id;
    // Carries the ids resolved above, so the close acts on the cycles the user saw in the
    // confirmation and does not interpret the words again.
    ToolPlan::Execute execute = [api, cycleId, input]() { return closeCycle(api, cycleId, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
