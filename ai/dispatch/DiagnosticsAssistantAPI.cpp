/*
 * Serves the assistant from a small workspace held in memory, with no service behind it.
 * workspace() and issues() each build their data on the first call and hand out the same object
 * afterwards. Both use meId, teamId and the status id "diag-started", so an issue's assignee, team
 * and status can be found in the workspace; change such an id in one and the other must follow.
 * The read methods answer from issues() or with an empty result, and the write methods throw
 * ReadOnly before touching anything.
 */
#include "ai/dispatch/DiagnosticsAssistantAPI.h"

namespace orvane {

using namespace Qt::StringLiterals;

const QString DiagnosticsAssistantAPI::meId = u"diag-me"_s;
const QString DiagnosticsAssistantAPI::teamId = u"diag-team"_s;
const QString DiagnosticsAssistantAPI::teamKey = u"DIAG"_s;

QDateTime DiagnosticsAssistantAPI::referenceDate() {
    // A fixed moment, 2026-09-10 00:26:40 UTC, instead of the current time, so that records read
    // the same on each run. The due dates below, 25 and 26 September, fall 15 and 16 days after
    // it.
    return QDateTime::fromSecsSinceEpoch(1'789'000'000, QTimeZone::utc());
}

const AssistantWorkspaceContext& DiagnosticsAssistantAPI::workspace() {
    // A function-local static: the lambda runs once, on the first call, and the reference returned
    // stays valid from then on.
    static const AssistantWorkspaceContext context = [] {
        AssistantWorkspaceContext c;
        User me;
        me.id = meId;
        me.name = u"Me"_s;
        me.email = u"me@example.com"_s;
        me.createdAt = me.updatedAt = referenceDate();
        c.users = {me};
        WorkflowStatus started;
        started.id = u"diag-started"_s;
        started.workspaceId = u"diag-ws"_s;
        started.teamId = teamId;
        started.name = u"In Progress"_s;
        started.type = WorkflowStatusType(WorkflowStatusType::started);
        started.position = 1;
        c.statuses = {started};
        Team team;
        team.id = teamId;
        team.workspaceId = u"diag-ws"_s;
        team.name = u"Diagnostics"_s;
        team.key = teamKey;
        team.estimateUnit = EstimateUnit(EstimateUnit::points);
        team.createdAt = team.updatedAt = referenceDate();
        c.teams = {team};
        // The same id as the one user in the list above, so a lookup of the signed-in person among
        // c.users succeeds.
        c.currentUserId = meId;
        c.teamKey = teamKey;
        c.teamId = teamId;
        c.pipelineNoun = PipelineNoun(PipelineNoun::deals);
        c.companiesTracked = true;
        c.invoicingReachesWorkspace = false;
        return c;
    }();
    return context;
}

const QList<IssueListItem>& DiagnosticsAssistantAPI::issues() {
    static const QList<IssueListItem> list = [] {
        // The number yields both names of an issue: 2 gives the id "diag-2" and the identifier
        // "DIAG-2". The "DIAG-" prefix is written out here and must agree with teamKey.
        auto make = [](int number, const QString& title, std::optional<CalendarDay> due) {
            IssueListItem item;
            Issue& issue = item.issue;
            issue.id = u"diag-"_s + QString::number(number);
            issue.revision = 1;
            issue.workspaceId = u"diag-ws"_s;
            issue.teamId = teamId;
            issue.number = number;
            issue.identifier = u"DIAG-"_s + QString::number(number);
            issue.title = title;
            issue.statusId = u"diag-started"_s;
            issue.priority = IssuePriority(IssuePriority::medium);
            issue.assigneeId = meId;
            issue.dueDate = due;
            issue.createdAt = issue.updatedAt = referenceDate();
            return item;
        };
        // The last issue has no due date, so the list covers both the dated and the undated case.
        return QList<IssueListItem>{
            make(1, u"Replace the broken gutter"_s, CalendarDay::fromString(u"2026-09-25")),
            make(2, u"Send Mrs Halloran her quote"_s, CalendarDay::fromString(u"2026-09-26")),
            make(3, u"Order roofing felt"_s, std::nullopt),
        };
    }();
    return list;
}

// The query is ignored: whatever filter is asked for, the answer is the full list.
QCoro::Task<QList<IssueListItem>> DiagnosticsAssistantAPI::listIssues(IssueListQuery) {
    QList<IssueListItem> all = issues();
    co_return all;
}

QCoro::Task<IssueDetail> DiagnosticsAssistantAPI::fetchIssue(QString issueId) {
    // Compares record ids, so "diag-1" is found while the key "DIAG-1" ends in NotFound. Beyond
    // the issue and its labels, the detail keeps its default values.
    for (const IssueListItem& item : issues()) {
        if (item.issue.id == issueId) {
            IssueDetail detail;
            detail.issue = item.issue;
            detail.labels = item.labels;
            co_return detail;
        }
    }
    throw NotFound();
}

QCoro::Task<Issue> DiagnosticsAssistantAPI::createIssue(CreateIssueInput, QUuid) {
    throw ReadOnly();
    // Never reached, but a co_return makes this function a coroutine: the exception then travels
    // in the task to whoever awaits it instead of leaving the call itself. The other two writes
    // rely on the same thing.
    co_return Issue();
}

QCoro::Task<Issue> DiagnosticsAssistantAPI::updateIssue(QString, UpdateIssueInput) {
    throw ReadOnly();
    co_return Issue();
}

QCoro::Task<void> DiagnosticsAssistantAPI::addComment(QString, QString) {
    throw ReadOnly();
    co_return;
}

QCoro::Task<SearchResultsPage> DiagnosticsAssistantAPI::search(QString, QList<SearchEntityType>, qint64,
                                                               qint64) {
    SearchResultsPage empty;
    co_return empty;
}

QCoro::Task<QList<Project>> DiagnosticsAssistantAPI::listProjects(std::optional<QString>, CancellationToken) {
    co_return {};
}

} // namespace orvane
