/*
 * Lets a test drive an assistant tool from its JSON arguments to the resulting service calls
 * without a network. plan and run decode the arguments, build a context over the fake and wait for
 * the tool's coroutine; apply then carries out the confirmation that plan returned. The tool's
 * calls land in the fake, which answers from fields the test filled beforehand and adds a text
 * entry to requests. So a test fills the fields first, runs the tool, and then compares the
 * entries. The contexts of one test share the same fake, identifier index and turn, so state
 * carries over from plan to apply.
 */
#pragma once

// A scripted assistant API that writes down every request it receives (operation, ids and
// the request body as the service would get it), and a tool context over it.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/ToolDefinitions.h"
#include "api/core/APIError.h"
#include "api/core/OrvaneCoding.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace orvane::test {

// Encodes with the application's own coder, so the entries in requests change whenever the coding
// of an input type changes.
template <class T>
QString body(const T& input) {
    return QString::fromUtf8(OrvaneCoding::encode(input));
}

// Thrown for an id the fake does not know and for a scripted update failure, so a tool meets a
// server error with status 404 and not an empty record.
inline APIError notFound() {
    ServerFailure failure;
    failure.status = 404;
    return APIError::server(failure);
}

class FakeWorkAPI : public AssistantAPI {
public:
    // One entry per recorded call, in call order: the operation name, then ids, then the body,
    // separated by single spaces. listProjects, listInitiatives and listCycles leave no entry, so
    // tests that compare the whole list need not count them.
    QStringList requests;
    QHash<QString, IssueDetail> details; // by issue id
    QList<IssueListItem> listed;
    // Grows in step with the bare "listIssues" entries, so the query at index 0 belongs to the
    // first such entry.
    QList<IssueListQuery> issueQueries;
    QList<SearchResult> searchResults;
    QList<Project> projects;
    QHash<QString, ProjectDetail> projectDetails;
    QList<Initiative> initiatives;
    QHash<QString, InitiativeDetail> initiativeDetails;
    QList<Cycle> cycles;
    // Checked after the request is recorded, so a failed update still shows in requests. With two
    // ids updated and one of them in this set, both entries are there.
    QSet<QString> failingUpdates; // issue ids whose update fails
    Issue createdIssue;
    IssueResumeContext issueResume;
    GenericResumeContext planningResume;
    CloseCycleResult closeResult;
    // Returned by both kinds of status update whatever health was posted, so a test can set it
    // apart from the input and see which of the two a tool reports.
    Health postedHealth = Health::onTrack;

    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query) override {
        issueQueries.append(query);
        requests.append(u"listIssues"_s);
        // The answer ignores the query: no filter or limit is applied, so a test lists just what
        // the service would have returned.
        QList<IssueListItem> copy = listed;
        co_return copy;
    }
    QCoro::Task<IssueDetail> fetchIssue(QString issueId) override {
        requests.append(u"fetchIssue "_s + issueId);
        // An unknown id must fail here, because value() on a missing key would hand back a
        // default-built detail that looks like a real answer.
        if (!details.contains(issueId))
            throw notFound();
        IssueDetail copy = details.value(issueId);
        co_return copy;
    }
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid key) override {
        // The key goes before the body, in the 36-character form without braces, so a test can
        // compare the keys of two attempts.
        requests.append(u"createIssue "_s + key.toString(QUuid::WithoutBraces) + u" "_s + body(input));
        Issue copy = createdIssue;
        co_return copy;
    }
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input) override {
        requests.append(u"updateIssue "_s + issueId + u" "_s + body(input));
        if (failingUpdates.contains(issueId))
            throw notFound();
        // The input is not applied: the caller gets the issue as it stands in details. An id that
        // is absent there and not set to fail yields a default-built issue.
        Issue copy = details.value(issueId).issue;
        co_return copy;
    }
    QCoro::Task<void> addComment(QString issueId, QString bodyMd) override {
        // The comment text is written as it came, not JSON-encoded, so quotes and line breaks
        // appear unescaped in the entry.
        requests.append(u"addComment "_s + issueId + u" "_s + bodyMd);
        co_return;
    }
    QCoro::Task<void> editComment(QString issueId, QString commentId, EditCommentInput input) override {
        requests.append(u"editComment "_s + issueId + u" "_s + commentId + u" "_s + body(input));
        co_return;
    }
    QCoro::Task<IssueRelation> linkRelation(QString issueId, LinkRelationInput input) override {
        requests.append(u"linkRelation "_s + issueId + u" "_s + body(input));
        IssueRelation relation;
        co_return relation;
    }
    QCoro::Task<void> removeRelation(QString issueId, QString relationId) override {
        requests.append(u"removeRelation "_s + issueId + u" "_s + relationId);
        co_return;
    }
    QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input) override {
        requests.append(u"addAttachmentLink "_s + issueId + u" "_s + body(input));
        IssueAttachment attachment;
        // The suffix makes the answer differ from the input: "Spec" comes back as "Spec (saved)",
        // which shows whether a tool reports the saved title or the one it sent.
        attachment.title = input.title + u" (saved)"_s;
        co_return attachment;
    }
    QCoro::Task<void> removeAttachment(QString issueId, QString attachmentId) override {
        requests.append(u"removeAttachment "_s + issueId + u" "_s + attachmentId);
        co_return;
    }
    QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId) override {
        requests.append(u"fetchIssueResume "_s + issueId);
        // The same scripted context answers every issue id; only the entry in requests tells which
        // one was asked for.
        IssueResumeContext copy = issueResume;
        co_return copy;
    }
    QCoro::Task<GenericResumeContext> fetchPlanningResume(EntityType kind, QString id) override {
        requests.append(u"fetchPlanningResume "_s + kind.wireValue() + u" "_s + id);
        GenericResumeContext copy = planningResume;
        co_return copy;
    }
    QCoro::Task<SearchResultsPage> search(QString query, QList<SearchEntityType> types, qint64 offset,
                                          qint64 limit) override {
        QStringList words;
        for (const SearchEntityType& type : types)
            words.append(type.wireValue());
        // The wire values of the types are joined by commas inside brackets, followed by offset
        // and limit. A search for "login" without types, from 0 with limit 20, is recorded as
        // "search login [] 0 20".
        requests.append(u"search "_s + query + u" ["_s + words.join(u","_s) + u"] "_s +
                        QString::number(offset) + u" "_s + QString::number(limit));
        // The whole scripted list is returned whatever the offset and limit, so paging has to be
        // checked through the recorded numbers.
        SearchResultsPage page{searchResults, false};
        co_return page;
    }
    // Reads projects at call time, so a test may fill the list after the context has been built,
    // as long as the tool has not asked yet.
    QCoro::Task<QList<Project>> listProjects(std::optional<QString>, CancellationToken) override {
        QList<Project> copy = projects;
        co_return copy;
    }
    QCoro::Task<ProjectDetail> fetchProject(QString projectId) override {
        requests.append(u"fetchProject "_s + projectId);
        if (!projectDetails.contains(projectId))
            throw notFound();
        ProjectDetail copy = projectDetails.value(projectId);
        co_return copy;
    }
    QCoro::Task<Project> createProject(CreateProjectInput input) override {
        requests.append(u"createProject "_s + body(input));
        Project created;
        // The fixed id lets a test expect "p-new" wherever a tool passes on the id of the project
        // it created.
        created.id = u"p-new"_s;
        created.name = input.name;
        co_return created;
    }
    QCoro::Task<Project> updateProject(QString projectId, UpdateProjectInput input) override {
        requests.append(u"updateProject "_s + projectId + u" "_s + body(input));
        Project updated;
        updated.id = projectId;
        // Without a name in the input the answer has a name of its own, so a test can tell a name
        // taken from the answer from one the tool sent.
        updated.name = input.name.value_or(u"Updated project"_s);
        co_return updated;
    }
    QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input) override {
        requests.append(u"createMilestone "_s + projectId + u" "_s + body(input));
        ProjectMilestone milestone;
        milestone.id = u"m-new"_s;
        milestone.name = input.name;
        co_return milestone;
    }
    QCoro::Task<ProjectMilestone> updateMilestone(QString projectId, QString milestoneId,
                                                  UpdateMilestoneInput input) override {
        requests.append(u"updateMilestone "_s + projectId + u" "_s + milestoneId + u" "_s + body(input));
        ProjectMilestone milestone;
        milestone.id = milestoneId;
        // Works as in updateProject: a renamed milestone echoes the new name, and a change to
        // other fields comes back as "Returned milestone".
        milestone.name = input.name.value_or(u"Returned milestone"_s);
        co_return milestone;
    }
    QCoro::Task<ProjectUpdate> postProjectUpdate(QString projectId, PostStatusUpdateInput input) override {
        requests.append(u"postProjectUpdate "_s + projectId + u" "_s + body(input));
        ProjectUpdate update;
        update.health = postedHealth;
        co_return update;
    }
    QCoro::Task<void> editProjectUpdate(QString projectId, QString updateId,
                                        EditStatusUpdateInput input) override {
        requests.append(u"editProjectUpdate "_s + projectId + u" "_s + updateId + u" "_s + body(input));
        co_return;
    }
    QCoro::Task<QList<Initiative>> listInitiatives(std::optional<QString>, CancellationToken) override {
        QList<Initiative> copy = initiatives;
        co_return copy;
    }
    QCoro::Task<InitiativeDetail> fetchInitiative(QString initiativeId) override {
        requests.append(u"fetchInitiative "_s + initiativeId);
        // Unlike fetchIssue and fetchProject this does not fail on an unknown id; the caller gets
        // a default-built detail.
        InitiativeDetail copy = initiativeDetails.value(initiativeId);
        co_return copy;
    }
    QCoro::Task<Initiative> createInitiative(CreateInitiativeInput input) override {
        requests.append(u"createInitiative "_s + body(input));
        Initiative created;
        created.id = u"i-new"_s;
        created.name = input.name;
        co_return created;
    }
    QCoro::Task<Initiative> updateInitiative(QString initiativeId, UpdateInitiativeInput input) override {
        requests.append(u"updateInitiative "_s + initiativeId + u" "_s + body(input));
        Initiative updated;
        updated.id = initiativeId;
        updated.name = input.name.value_or(u"Updated initiative"_s);
        co_return updated;
    }
    QCoro::Task<InitiativeUpdate> postInitiativeUpdate(QString initiativeId,
                                                       PostStatusUpdateInput input) override {
        requests.append(u"postInitiativeUpdate "_s + initiativeId + u" "_s + body(input));
        InitiativeUpdate update;
        update.health = postedHealth;
        co_return update;
    }
    QList<AssistantInquiryInput> inquiries;
    QCoro::Task<QString> captureInquiry(AssistantInquiryInput input) override {
        // The full input is kept here because the entry in requests has only the operation name.
        inquiries.append(input);
        requests.append(u"captureInquiry"_s);
        co_return u"w-77"_s;
    }
    QCoro::Task<QList<Cycle>> listCycles(std::optional<QString>, CancellationToken) override {
        QList<Cycle> copy = cycles;
        co_return copy;
    }
    QCoro::Task<Cycle> createCycle(CreateCycleInput input) override {
        requests.append(u"createCycle "_s + body(input));
        Cycle created;
        created.id = u"c-new"_s;
        // Fixed, so a cycle created without a name can still be recognised by its number.
        created.number = 7;
        created.name = input.name;
        co_return created;
    }
    QCoro::Task<CloseCycleResult> closeCycle(QString cycleId, CloseCycleInput input) override {
        requests.append(u"closeCycle "_s + cycleId + u" "_s + body(input));
        CloseCycleResult copy = closeResult;
        co_return copy;
    }
};

inline User user(const QString& id, const QString& name, const QString& email) {
    User u;
    u.id = id;
    u.name = name;
    u.email = email;
    return u;
}

inline Issue makeIssue(const QString& id, const QString& identifier, const QString& title) {
    Issue issue;
    issue.id = id;
    issue.identifier = identifier;
    issue.title = title;
    issue.teamId = u"t1"_s;
    issue.statusId = u"s-todo"_s;
    return issue;
}

inline Label label(const QString& name) {
    Label l;
    // The id is the lowercased name with its spaces kept: "Urgent fix" gets the id "urgent fix".
    // Two names that differ only in case would share an id.
    l.id = name.toLower();
    l.name = name;
    return l;
}

// The tool context of one call over the fake, with a workspace of two people, two teams,
// three statuses and three labels.
class WorkToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        api = std::make_shared<FakeWorkAPI>();
        identifiers = std::make_shared<IdentifierIndex>();
        turn = std::make_shared<AssistantTurn>();
        meta.users = {user(u"u1"_s, u"Ana Ruiz"_s, u"ana@example.com"_s),
                      user(u"u2"_s, u"Ben Ode"_s, u"ben@example.com"_s)};
        Team eng;
        eng.id = u"t1"_s;
        eng.name = u"Engineering"_s;
        eng.key = u"ENG"_s;
        Team ops;
        ops.id = u"t2"_s;
        ops.name = u"Operations"_s;
        ops.key = u"OPS"_s;
        meta.teams = {eng, ops};
        // Every status built here belongs to team t1, so Operations has no statuses of its own and
        // an issue moved there finds none under its team.
        auto status = [](const QString& id, const QString& name, WorkflowStatusType::Case type,
                         int position) {
            WorkflowStatus s;
            s.id = id;
            s.name = name;
            s.teamId = u"t1"_s;
            s.type = WorkflowStatusType(type);
            s.position = position;
            return s;
        };
        meta.statuses = {status(u"s-todo"_s, u"Todo"_s, WorkflowStatusType::unstarted, 1),
                         status(u"s-doing"_s, u"In Progress"_s, WorkflowStatusType::started, 2),
                         status(u"s-done"_s, u"Done"_s, WorkflowStatusType::completed, 3)};
        meta.labels = {label(u"Bug"_s), label(u"Frontend"_s), label(u"Urgent fix"_s)};
        // Ana is the current user and Engineering the current team; teamKey and teamId must go on
        // naming the same entry of meta.teams.
        meta.currentUserId = u"u1"_s;
        meta.teamKey = u"ENG"_s;
        meta.teamId = u"t1"_s;
    }

    AssistantToolContext context(bool presentation = false) {
        AssistantToolContext c;
        c.api = api;
        // meta is copied, so a test must change it before it calls plan, run or context. Later
        // changes do not reach a context that already exists.
        c.meta = meta;
        // The list callbacks hold their own shared pointer, so the fake stays alive as long as a
        // callback does.
        auto fake = api;
        c.projects = [fake]() { return fake->listProjects(std::nullopt, {}); };
        c.initiatives = [fake]() { return fake->listInitiatives(std::nullopt, {}); };
        c.cycles = [fake]() { return fake->listCycles(std::nullopt, {}); };
        c.identifiers = identifiers;
        // Reads the fixture's field on each call, so a changed now takes effect at once. The
        // callback holds a bare pointer to the fixture and must not outlive the test.
        c.now = [this] { return now; };
        c.turn = turn;
        c.presentationEnabled = presentation;
        return c;
    }

    // An issue the service knows, reachable by its key.
    IssueDetail& known(const Issue& issue) {
        // Registering the key is what lets a tool find the issue by a key such as "ENG-1"; the
        // detail below is stored under the id alone.
        identifiers->registerHandle(issue.identifier, issue.id);
        IssueDetail detail;
        detail.issue = issue;
        api->details.insert(issue.id, detail);
        // The reference points into the hash, and adding another issue can move its entries. Fill
        // in the detail before the next call of known. A second call with the same id replaces the
        // first detail.
        return api->details[issue.id];
    }

    template <class Tool>
    ToolPlan plan(const QString& arguments, bool presentation = false) {
        // The decoded arguments and the context are locals that outlive the coroutine, since await
        // returns only once the plan is there.
        const auto decoded = decodeArguments<typename Tool::Arguments>(arguments);
        const AssistantToolContext c = context(presentation);
        return await(Tool::plan(decoded, c));
    }
    // For tools that answer directly; a tool that asks for confirmation goes through plan and
    // apply.
    template <class Tool>
    ToolResult run(const QString& arguments, bool presentation = false) {
        const auto decoded = decodeArguments<typename Tool::Arguments>(arguments);
        const AssistantToolContext c = context(presentation);
        return await(Tool::run(decoded, c));
    }
    // The plan must hold a confirmation. Nothing is checked first, so a test that may have got a
    // question back should look at questionOf before.
    static ToolResult apply(const ToolPlan& plan) { return await(plan.confirmation()->execute()); }
    // Gives "?" when the clarification holds no readable question and "(a card)" when the plan is
    // no clarification at all, so a failed comparison shows what came back.
    static QString questionOf(const ToolPlan& plan) {
        return plan.clarification()
                   ? ToolJSON::clarificationQuestion(plan.clarification()->json).value_or(u"?"_s)
                   : u"(a card)"_s;
    }
    // "Label: value" per line, with " [note]" when there is one.
    static QStringList cardLines(const ToolPlan& plan) {
        QStringList out;
        const auto summary = plan.summary();
        // A plan without a summary gives its question as the only line, so a test that expected a
        // card prints the question in its failure message.
        if (!summary)
            return {questionOf(plan)};
        for (const ConfirmLine& line : *summary)
            out.append(line.label + u": "_s + line.value +
                       (line.note ? u" ["_s + *line.note + u"]"_s : QString()));
        return out;
    }

    std::shared_ptr<FakeWorkAPI> api;
    std::shared_ptr<IdentifierIndex> identifiers;
    std::shared_ptr<AssistantTurn> turn;
    AssistantWorkspaceContext meta;
    // Fixed so that relative dates can be worked out by hand: two days later is Friday 13 March.
    // The time is in the local zone of the machine.
    QDateTime now = QDateTime(QDate(2026, 3, 11), QTime(10, 0)); // a Wednesday
};

} // namespace orvane::test
