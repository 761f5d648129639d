// Reading work: the search across records, the person's own issues, one issue, and the
// re-entry context of an issue, project or initiative.

#include "ai/dispatch/NameMatching.h"
#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// The most issues either listing tool asks the service for in one call. SearchWorkTool also
// compares the size of the reply with it to tell whether the page came back full, so the query
// limit and that test must go on using the same value.
constexpr qint64 issuePage = 50;

// The issue listing of the context, plus "limited" when the page the service gave was full
// before a filter of this side narrowed it: the issues kept are then not all there are.
ToolResult issueRows(const AssistantToolContext& context, const QList<Issue>& issues, bool pageWasFull) {
    // The 49 is issuePage less one and has to move with it. A full page from which the filter
    // removed nothing still holds 50 issues and takes the ordinary listing; only a full page cut
    // to 49 or fewer goes on, for instance 50 fetched and 12 kept.
    if (!pageWasFull || issues.size() > 49)
        return context.issueListing(issues, u"issues"_s);
    const qsizetype total = issues.size();
    QList<ToolJSON> objects;
    // The JSON carries five issues at most, while total counts every one that was kept. With 12
    // kept, retrieved is 12, shown is 5 and more is true; with 3 kept, more is left out but
    // limited still stands.
    for (qsizetype i = 0; i < total && i < 5; ++i)
        objects.append(context.issueSummary(issues[i]));
    ToolJSON json;
    json.setObjectList(u"issues"_s, objects);
    if (context.presentationEnabled) {
        json.setValue(u"retrieved"_s, static_cast<qint64>(total));
        json.setValue(u"shown"_s, static_cast<qint64>(objects.size()));
    }
    // Set even when the filter kept nothing, so that an empty list is not taken as proof that no
    // issue matches: others may lie beyond the fetched page.
    json.setValue(u"limited"_s, true);
    if (objects.size() < total)
        json.setValue(u"more"_s, true);
    ToolResult result{json.render(), {}, std::nullopt};
    if (context.presentationEnabled) {
        QList<ToolPresentation::Row> rows;
        // The rows cover all the kept issues, not just the five in the JSON, so 12 kept issues
        // give 12 rows.
        for (const Issue& issue : issues) {
            rows.append({issue.id, issue.identifier + u" \u2014 "_s + issue.title,
                         context.meta.statusName(issue.statusId), u"/issues/"_s + issue.id});
        }
        result.presentation = ToolPresentation(rows, true);
    }
    return result;
}

QList<Issue> issuesOf(const QList<IssueListItem>& items) {
    QList<Issue> issues;
    for (const IssueListItem& item : items)
        issues.append(item.issue);
    return issues;
}

// A status filter: a status type's word, or a status of the current team by name. A name
// that matches no status is asked about rather than dropped, so no filter is silently lost.
struct StatusFilter {
    // statusFilter fills exactly one of these three: types for a type word, statusId for a named
    // status, question when the name did not resolve. Callers must test question first, because
    // the other two are then empty and would amount to no status filter.
    QList<WorkflowStatusType> types;
    std::optional<QString> statusId;
    std::optional<ToolResult> question;
};
StatusFilter statusFilter(const AssistantToolContext& context, const QString& text) {
    StatusFilter filter;
    // The type word is tried before the team's own names, so a team status named exactly like a
    // type word gives the whole type here, not that single status.
    if (const auto type = statusType(text)) {
        filter.types = {*type};
        return filter;
    }
    const auto status = context.resolveStatus(text, context.meta.teamId);
    if (status.isFound())
        filter.statusId = status.record().id;
    else
        filter.question = *status.clarification();
    return filter;
}

// The three branches of the resume tool share this, so an issue, a project and an initiative
// answer with the same keys. Only the first three suggested actions are kept, in the order
// received, each shortened to 80.
void setResumeKeys(ToolJSON& json, const QString& summary, qint64 staleForDays,
                   const QList<QString>& actions) {
    json.setString(u"summary"_s, summary, 240);
    json.setValue(u"staleForDays"_s, staleForDays);
    QStringList next;
    for (qsizetype i = 0; i < actions.size() && i < 3; ++i)
        next.append(truncateWithEllipsis(actions[i], 80));
    json.setStringList(u"nextActions"_s, next);
}

} // namespace

// Takes one of two routes. The general search runs only when types are named, they are not just
// issue, and no filter is set; everything else goes to the issue listing. A filter therefore
// outweighs the types: another record type together with an assignee still lists issues.
QCoro::Task<ToolResult> SearchWorkTool::run(const Arguments& arguments, const AssistantToolContext& context) {
    const bool filters = arguments.assignee || arguments.status || arguments.priority || arguments.project ||
                         arguments.dueWithin;
    const bool onlyIssues = arguments.types && arguments.types->size() == 1 &&
                            arguments.types->first() == SearchTypeArgument::issue;
    if (!filters && arguments.types && !arguments.types->isEmpty() && !onlyIssues) {
        QList<SearchEntityType> types;
        for (SearchTypeArgument type : *arguments.types) {
            // The enumerator's number is the index into rawValues, so that table must keep the
            // order of the enum.
            types.append(SearchEntityType::fromWire(QString::fromLatin1(
                ArgumentEnumInfo<SearchTypeArgument>::rawValues[static_cast<size_t>(type)])));
        }
        const QString query = nonBlank(arguments.query).value_or(QString());
        const SearchResultsPage page = co_await context.api->search(query, types, 0, 10);
        QList<ToolJSON> objects;
        // At most five results are written out, while the listing below is also given the size of
        // the whole result list.
        for (qsizetype i = 0; i < page.results.size() && i < 5; ++i) {
            ToolJSON object;
            object.setString(u"type"_s, page.results[i].entityType.wireValue());
            object.setString(u"title"_s, page.results[i].title, 60);
            objects.append(object);
        }
        ToolResult found{ToolJSON::listing(u"results"_s, objects, page.results.size()), {}, std::nullopt};
        co_return found;
    }

    IssueListQuery query;
    query.teamKey = context.meta.teamKey;
    query.limit = issuePage;
    // Spoken names have to become ids before the query is sent. A name that does not resolve ends
    // the run with a question, so no listing is made with the filter missing.
    if (arguments.assignee) {
        const auto member = context.resolveMember(*arguments.assignee);
        if (!member.isFound()) {
            ToolResult ask = *member.clarification();
            co_return ask;
        }
        query.assigneeId = member.record().id;
    }
    if (arguments.project) {
        const QList<Project> projects = co_await context.projects();
        // resolveByName is a template over the record type and cannot know its fields, so it is
        // handed these two functions to read a project's name and id.
        const std::function<QString(const Project&)> name = [](const Project& p) { return p.name; };
        const std::function<QString(const Project&)> id = [](const Project& p) { return p.id; };
        const NameResolution resolution =
            DraftResolver::resolveByName<Project>(*arguments.project, projects, name, id);
        const auto* resolved = std::get_if<NameResolution::Resolved>(&resolution.value);
        if (!resolved) {
            ToolResult ask = ToolResult::clarification(u"No project named "_s + quoted(*arguments.project) +
                                                       u" in this team."_s);
            co_return ask;
        }
        query.projectId = resolved->field.id;
    }
    if (arguments.status) {
        const StatusFilter filter = statusFilter(context, *arguments.status);
        if (filter.question) {
            ToolResult ask = *filter.question;
            co_return ask;
        }
        // One of the two is empty by construction: a type word leaves statusId unset, a named
        // status leaves statusTypes empty.
        query.statusTypes = filter.types;
        query.statusId = filter.statusId;
    }
    // A blank query becomes no value at all, so a request made of filters alone carries no text
    // condition.
    query.q = nonBlank(arguments.query);
    if (arguments.priority)
        query.priority = IssuePriority::fromWire(wireWord(*arguments.priority));

    const QList<IssueListItem> items = co_await context.api->listIssues(query);
    QList<Issue> issues = issuesOf(items);
    bool pageWasFull = false;
    // The due window is not part of the query but is applied to the page that came back. That is
    // why a full page matters only here: matching issues may sit among those not fetched.
    if (arguments.dueWithin) {
        // The context's own clock wins when it has one; the system clock is the fallback.
        const QDateTime now = context.now ? context.now() : QDateTime::currentDateTime();
        const std::pair<CalendarDay, CalendarDay> window = dueWindow(*arguments.dueWithin, now);
        // Issues without a due date are dropped. Both ends of the window count as inside, so with
        // a window of Monday to Sunday an issue due on that Sunday stays.
        issues.removeIf([&window](const Issue& issue) {
            return !issue.dueDate || *issue.dueDate < window.first || window.second < *issue.dueDate;
        });
        // This looks at items, not issues, because issues has already been narrowed and its size
        // no longer tells how full the page was.
        pageWasFull = items.size() >= issuePage;
    }
    ToolResult result = issueRows(context, issues, pageWasFull);
    co_return result;
}

QCoro::Task<ToolResult> ListMyWorkTool::run(const Arguments& arguments, const AssistantToolContext& context) {
    // With no current user there is no id to filter by, and the query would lose its assignee
    // condition. The answer is an empty listing, without a call to the service.
    if (!context.meta.currentUserId) {
        ToolResult none{ToolJSON::listing(u"issues"_s, {}, 0), {}, std::nullopt};
        co_return none;
    }
    IssueListQuery query;
    query.teamKey = context.meta.teamKey;
    query.assigneeId = context.meta.currentUserId;
    query.limit = issuePage;
    if (arguments.project) {
        const auto project = co_await context.resolveProject(*arguments.project);
        if (!project.isFound()) {
            ToolResult ask = *project.clarification();
            co_return ask;
        }
        query.projectId = project.record().id;
    }
    // includeCompleted is optional, and comparing it with true makes absent and false act alike:
    // both limit the listing to these four types.
    if (arguments.includeCompleted != true) {
        query.statusTypes = {WorkflowStatusType::triage, WorkflowStatusType::backlog,
                             WorkflowStatusType::unstarted, WorkflowStatusType::started};
    }
    // A status named outright replaces the default types set above, whatever includeCompleted
    // says, so this block has to come after that one.
    if (arguments.status) {
        const StatusFilter filter = statusFilter(context, *arguments.status);
        if (filter.question) {
            ToolResult ask = *filter.question;
            co_return ask;
        }
        if (filter.statusId) {
            query.statusId = filter.statusId;
            // The named status may be of a type outside the four defaults. Keeping them would send
            // two conditions that can contradict each other.
            query.statusTypes.clear();
        } else {
            query.statusTypes = filter.types;
        }
    }
    const QList<IssueListItem> items = co_await context.api->listIssues(query);
    ToolResult result = context.issueListing(issuesOf(items), u"issues"_s);
    co_return result;
}

QCoro::Task<ToolResult> GetIssueTool::run(const Arguments& arguments, const AssistantToolContext& context) {
    const auto issueId = co_await context.lookUpIssue(arguments.issue);
    if (!issueId) {
        ToolResult missing{
            ToolJSON::status(u"not_found"_s, {{u"hint"_s, u"search_work first"_s}}), {}, std::nullopt};
        co_return missing;
    }
    const IssueDetail detail = co_await context.api->fetchIssue(*issueId);
    const Issue& issue = detail.issue;
    // The answer shows identifiers and not ids, so each identifier it may mention is registered
    // with its id, for this issue and for the related ones.
    context.identifiers->registerHandle(issue.identifier, issue.id);
    for (const Issue& related : detail.relatedIssues)
        context.identifiers->registerHandle(related.identifier, related.id);

    ToolJSON json;
    json.setString(u"id"_s, issue.identifier);
    json.setString(u"title"_s, issue.title, 80);
    json.setString(u"status"_s, context.meta.statusName(issue.statusId));
    json.setString(u"priority"_s, issue.priority.wireValue());
    const auto assignee = context.meta.userName(issue.assigneeId);
    // An unassigned issue or one without a due date keeps its key with a null value. Description,
    // lastComment, links and attachments are instead left out when there is nothing to show.
    json.setValue(u"assignee"_s, assignee ? JSONValue(*assignee) : JSONValue());
    json.setValue(u"due"_s, issue.dueDate ? JSONValue(issue.dueDate->isoString()) : JSONValue());
    QStringList labels;
    for (const Label& label : detail.labels)
        labels.append(label.name);
    json.setStringList(u"labels"_s, labels);
    if (issue.descriptionMd && !issue.descriptionMd->isEmpty())
        json.setString(u"description"_s, *issue.descriptionMd, 280);
    if (!detail.comments.isEmpty())
        json.setString(u"lastComment"_s, detail.comments.last().bodyMd, 140);
    QStringList links;
    // Only the first four relations are looked at. One whose other end is not among relatedIssues
    // has no identifier to show and adds no link, so fewer than four links can appear even when a
    // fifth relation exists.
    for (qsizetype i = 0; i < detail.relations.size() && i < 4; ++i) {
        const IssueRelation& relation = detail.relations[i];
        // A relation is stored once with a source and a target, and this issue can be either, so
        // the other end has to be picked before it can be looked up.
        const QString otherId =
            relation.sourceIssueId == issue.id ? relation.targetIssueId : relation.sourceIssueId;
        for (const Issue& related : detail.relatedIssues) {
            if (related.id == otherId) {
                links.append(relationWordFrom(relation, issue.id) + u" "_s + related.identifier);
                break;
            }
        }
    }
    if (!links.isEmpty())
        json.setStringList(u"links"_s, links);
    if (!detail.attachments.isEmpty()) {
        QStringList titles;
        for (qsizetype i = 0; i < detail.attachments.size() && i < 4; ++i)
            titles.append(truncateWithEllipsis(detail.attachments[i].title, 40));
        json.setStringList(u"attachments"_s, titles);
    }
    ToolResult result = withChip(json.render(), SuggestionChip::openIssue(issue.identifier, issue.id));
    co_return result;
}

QCoro::Task<ToolResult> GetResumeContextTool::run(const Arguments& arguments,
                                                  const AssistantToolContext& context) {
    ToolJSON json;
    // Each branch resolves the name first and returns its own question when that fails, dropping
    // the JSON begun above. On success it only fills the JSON, and the shared lines after the
    // switch render it.
    switch (arguments.entityType) {
    case ResumeEntityArgument::issue: {
        const auto issueId = co_await context.lookUpIssue(arguments.name);
        if (!issueId) {
            ToolResult ask = ToolResult::issueNotFound(arguments.name);
            co_return ask;
        }
        const IssueResumeContext resume = co_await context.api->fetchIssueResume(*issueId);
        context.identifiers->registerHandle(resume.issue.identifier, resume.issue.id);
        json.setString(u"id"_s, resume.issue.identifier);
        json.setString(u"title"_s, resume.issue.title, 60);
        setResumeKeys(json, resume.currentStateSummary, resume.staleForDays, resume.suggestedNextActions);
        if (!resume.latestComments.isEmpty())
            json.setString(u"lastComment"_s, resume.latestComments.last().bodyMd, 120);
        break;
    }
    case ResumeEntityArgument::project: {
        const auto project = co_await context.resolveProject(arguments.name);
        if (!project.isFound()) {
            ToolResult ask =
                ToolResult::clarification(u"There is no project named "_s + quoted(arguments.name) + u"."_s);
            co_return ask;
        }
        const EntityType kind = EntityType::project;
        const QString id = project.record().id;
        // Projects and initiatives share this call and its result type; kind tells the service
        // which of the two the id belongs to.
        const GenericResumeContext resume = co_await context.api->fetchPlanningResume(kind, id);
        json.setString(u"project"_s, project.record().name);
        setResumeKeys(json, resume.currentStateSummary, resume.staleForDays, resume.suggestedNextActions);
        break;
    }
    case ResumeEntityArgument::initiative: {
        const auto initiative = co_await context.resolveInitiative(arguments.name);
        if (!initiative.isFound()) {
            ToolResult ask = ToolResult::clarification(u"There is no initiative named "_s +
                                                       quoted(arguments.name) + u"."_s);
            co_return ask;
        }
        const EntityType kind = EntityType::initiative;
        const QString id = initiative.record().id;
        const GenericResumeContext resume = co_await context.api->fetchPlanningResume(kind, id);
        json.setString(u"initiative"_s, initiative.record().name);
        setResumeKeys(json, resume.currentStateSummary, resume.staleForDays, resume.suggestedNextActions);
        break;
    }
    }
    ToolResult result{json.render(), {}, std::nullopt};
    co_return result;
}

} // namespace orvane
