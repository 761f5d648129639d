// Every write tool of the assistant with its answer lost after the service acted: found from the
// catalogue itself, each needs a row below. The card says the change may have been saved, the
// model reads outcome_unknown, and the same card asked for and applied again makes no second
// record.

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/dispatch/LostAnswer.h"
#include "ai/tools/AssistantToolCatalogue.h"

#include "tests/ai/tools/work/WorkToolFixture.h"

#include <QSet>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

template <class T>
T record(const QString& id, const QString& name) {
    T value;
    value.id = id;
    value.name = name;
    return value;
}

// The service at the end of a line that loses answers: while `losing`, every write is carried
// out and its answer then lost, and the reads that follow a lost answer are lost too. `made`
// counts what the service carried out; a creation sent again under its key is the first one.
class LosingService : public FakeWorkAPI {
public:
    bool losing = false;
    int made = 0;
    bool lostOne = false;
    QSet<QUuid> keys;
    QList<Contact> contacts{record<Contact>(u"ct1"_s, u"Dana Lee"_s)};
    QList<Company> companies{record<Company>(u"co1"_s, u"Acme"_s)};
    QList<Deal> deals{record<Deal>(u"d1"_s, u"Alder"_s)};
    QList<DealStage> stages{record<DealStage>(u"lead"_s, u"Lead"_s), record<DealStage>(u"won"_s, u"Won"_s)};

    // The service acted; the answer is lost when the line is.
    void acted() {
        ++made;
        if (losing) {
            lostOne = true;
            throw APIError::transport(URLError{URLError::networkConnectionLost});
        }
    }
    void read() const {
        if (losing && lostOne)
            throw APIError::transport(URLError{URLError::networkConnectionLost});
    }

    QCoro::Task<IssueDetail> fetchIssue(QString issueId) override {
        read();
        IssueDetail detail = co_await FakeWorkAPI::fetchIssue(issueId);
        co_return detail;
    }
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid key) override {
        Issue issue = co_await FakeWorkAPI::createIssue(input, key);
        if (keys.contains(key))
            co_return issue;
        keys.insert(key);
        acted();
        co_return issue;
    }
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input) override {
        Issue issue = co_await FakeWorkAPI::updateIssue(issueId, input);
        acted();
        co_return issue;
    }
    QCoro::Task<void> addComment(QString issueId, QString bodyMd) override {
        IssueComment comment;
        comment.id = u"c"_s + QString::number(details[issueId].comments.size() + 1);
        comment.issueId = issueId;
        comment.authorId = u"u1"_s;
        comment.bodyMd = bodyMd;
        details[issueId].comments.append(comment);
        acted();
        co_return;
    }
    QCoro::Task<void> editComment(QString issueId, QString commentId, EditCommentInput input) override {
        acted();
        co_await FakeWorkAPI::editComment(issueId, commentId, input);
    }
    QCoro::Task<IssueRelation> linkRelation(QString issueId, LinkRelationInput input) override {
        acted();
        IssueRelation relation = co_await FakeWorkAPI::linkRelation(issueId, input);
        co_return relation;
    }
    QCoro::Task<void> removeRelation(QString issueId, QString relationId) override {
        acted();
        co_await FakeWorkAPI::removeRelation(issueId, relationId);
    }
    QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input) override {
        acted();
        IssueAttachment attachment = co_await FakeWorkAPI::addAttachmentLink(issueId, input);
        co_return attachment;
    }
    QCoro::Task<void> removeAttachment(QString issueId, QString attachmentId) override {
        acted();
        co_await FakeWorkAPI::removeAttachment(issueId, attachmentId);
    }
    QCoro::Task<ProjectDetail> fetchProject(QString projectId) override {
        read();
        ProjectDetail detail = co_await FakeWorkAPI::fetchProject(projectId);
        co_return detail;
    }
    QCoro::Task<Project> createProject(CreateProjectInput input) override {
        acted();
        Project project = co_await FakeWorkAPI::createProject(input);
        co_return project;
    }
    QCoro::Task<Project> updateProject(QString projectId, UpdateProjectInput input) override {
        acted();
        Project project = co_await FakeWorkAPI::updateProject(projectId, input);
        co_return project;
    }
    QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input) override {
        acted();
        ProjectMilestone milestone = co_await FakeWorkAPI::createMilestone(projectId, input);
        co_return milestone;
    }
    QCoro::Task<ProjectMilestone> updateMilestone(QString projectId, QString milestoneId,
                                                  UpdateMilestoneInput input) override {
        acted();
        ProjectMilestone milestone = co_await FakeWorkAPI::updateMilestone(projectId, milestoneId, input);
        co_return milestone;
    }
    QCoro::Task<ProjectUpdate> postProjectUpdate(QString projectId, PostStatusUpdateInput input) override {
        acted();
        ProjectUpdate update = co_await FakeWorkAPI::postProjectUpdate(projectId, input);
        co_return update;
    }
    QCoro::Task<void> editProjectUpdate(QString projectId, QString updateId,
                                        EditStatusUpdateInput input) override {
        acted();
        co_await FakeWorkAPI::editProjectUpdate(projectId, updateId, input);
    }
    QCoro::Task<Initiative> createInitiative(CreateInitiativeInput input) override {
        acted();
        Initiative initiative = co_await FakeWorkAPI::createInitiative(input);
        co_return initiative;
    }
    QCoro::Task<Initiative> updateInitiative(QString initiativeId, UpdateInitiativeInput input) override {
        acted();
        Initiative initiative = co_await FakeWorkAPI::updateInitiative(initiativeId, input);
        co_return initiative;
    }
    QCoro::Task<InitiativeUpdate> postInitiativeUpdate(QString initiativeId,
                                                       PostStatusUpdateInput input) override {
        acted();
        InitiativeUpdate update = co_await FakeWorkAPI::postInitiativeUpdate(initiativeId, input);
        co_return update;
    }
    QCoro::Task<Cycle> createCycle(CreateCycleInput input) override {
        acted();
        Cycle cycle = co_await FakeWorkAPI::createCycle(input);
        co_return cycle;
    }
    QCoro::Task<CloseCycleResult> closeCycle(QString cycleId, CloseCycleInput input) override {
        acted();
        CloseCycleResult closed = co_await FakeWorkAPI::closeCycle(cycleId, input);
        co_return closed;
    }
    QCoro::Task<QList<DealStage>> listDealStages() override {
        QList<DealStage> copy = stages;
        co_return copy;
    }
    QCoro::Task<QList<Deal>> listDeals(std::optional<QString>, std::optional<QString>) override {
        QList<Deal> copy = deals;
        co_return copy;
    }
    QCoro::Task<Deal> moveDeal(QString dealId, MoveDealInput) override {
        acted();
        Deal deal = deals.first();
        deal.id = dealId;
        co_return deal;
    }
    QCoro::Task<Deal> createDeal(AssistantDealInput input) override {
        acted();
        Deal deal = record<Deal>(u"d-new"_s, input.name.value_or(QString()));
        co_return deal;
    }
    QCoro::Task<Deal> updateDeal(QString, AssistantDealInput) override {
        acted();
        Deal deal = deals.first();
        co_return deal;
    }
    QCoro::Task<QList<Contact>> listContacts(std::optional<QString>) override {
        QList<Contact> copy = contacts;
        co_return copy;
    }
    QCoro::Task<Contact> fetchContact(QString) override {
        read();
        Contact contact = contacts.first();
        co_return contact;
    }
    QCoro::Task<Contact> createContact(AssistantContactInput input) override {
        acted();
        Contact contact = record<Contact>(u"ct-new"_s, input.name.value_or(QString()));
        co_return contact;
    }
    QCoro::Task<Contact> updateContact(QString, AssistantContactInput) override {
        acted();
        Contact contact = contacts.first();
        co_return contact;
    }
    QCoro::Task<QList<Company>> listCompanies(std::optional<QString>) override {
        QList<Company> copy = companies;
        co_return copy;
    }
    QCoro::Task<Company> fetchCompany(QString) override {
        read();
        Company company = companies.first();
        co_return company;
    }
    QCoro::Task<Company> createCompany(AssistantCompanyInput input) override {
        acted();
        Company company = record<Company>(u"co-new"_s, input.name.value_or(QString()));
        co_return company;
    }
    QCoro::Task<Company> updateCompany(QString, AssistantCompanyInput) override {
        acted();
        Company company = companies.first();
        co_return company;
    }
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString key, WaitingResolution) override {
        acted();
        WaitingResolveResult result;
        result.before.key = key;
        co_return result;
    }
    QSet<DeviceRecordingKind> deviceRecordingKinds() const override {
        return {DeviceRecordingKind::calendar, DeviceRecordingKind::mail};
    }
    QCoro::Task<std::optional<QDateTime>> lastDeviceRecordingDate(DeviceRecordingKind) override {
        co_return std::nullopt;
    }
    QCoro::Task<InteractionScanReport> recordDeviceActivity(DeviceRecordingKind,
                                                            InteractionScanRange) override {
        acted();
        co_return InteractionScanReport();
    }
};

class LostAnswerToolsTest : public WorkToolTest {
protected:
    void SetUp() override {
        WorkToolTest::SetUp();
        service = std::make_shared<LosingService>();
        api = service;
        Issue login = makeIssue(u"i1"_s, u"ENG-1"_s, u"Login"_s);
        Issue signup = makeIssue(u"i2"_s, u"ENG-2"_s, u"Signup"_s);
        IssueDetail& detail = known(login);
        known(signup);
        IssueComment comment;
        comment.id = u"c0"_s;
        comment.issueId = u"i1"_s;
        comment.authorId = u"u1"_s;
        comment.bodyMd = u"First look"_s;
        detail.comments = {comment};
        IssueRelation relation;
        relation.id = u"r1"_s;
        relation.sourceIssueId = u"i1"_s;
        relation.targetIssueId = u"i2"_s;
        relation.relation = IssueRelationType::relatesTo;
        detail.relations = {relation};
        detail.relatedIssues = {signup};
        IssueAttachment attachment;
        attachment.id = u"a1"_s;
        attachment.title = u"Spec"_s;
        attachment.url = u"https://example.com/spec"_s;
        detail.attachments = {attachment};

        Project mobile = record<Project>(u"p1"_s, u"Mobile App"_s);
        service->projects = {mobile};
        ProjectDetail project;
        project.project = mobile;
        ProjectMilestone beta = record<ProjectMilestone>(u"m1"_s, u"Beta"_s);
        project.milestones = {beta};
        ProjectUpdate update;
        update.id = u"pu1"_s;
        update.authorId = u"u1"_s;
        update.bodyMd = u"Started"_s;
        project.updates = {update};
        service->projectDetails.insert(u"p1"_s, project);
        Initiative growth = record<Initiative>(u"in1"_s, u"Growth"_s);
        service->initiatives = {growth};
        InitiativeDetail initiative;
        initiative.initiative = growth;
        service->initiativeDetails.insert(u"in1"_s, initiative);
        Cycle cycle;
        cycle.id = u"cy1"_s;
        cycle.teamId = u"t1"_s;
        cycle.number = 3;
        cycle.name = u"Cycle 3"_s;
        cycle.startsAt = QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC);
        cycle.endsAt = QDateTime(QDate(2026, 3, 16), QTime(0, 0), Qt::UTC);
        service->cycles = {cycle};
        meta.dealStages = service->stages;
    }

    std::shared_ptr<AssistantToolDispatcher> dispatcher() {
        const AssistantWorkspaceContext facts = meta;
        auto made = AssistantToolDispatcher::create(
            service,
            [facts]() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
                std::optional<AssistantWorkspaceContext> copy = facts;
                co_return copy;
            },
            AssistantToolCatalogue::all(), std::make_shared<ConfirmBroker>(), [this] { return now; }, false);
        made->identifiers()->registerHandle(u"ENG-1"_s, u"i1"_s);
        made->identifiers()->registerHandle(u"ENG-2"_s, u"i2"_s);
        return made;
    }

    std::shared_ptr<LosingService> service;
};

TEST_F(LostAnswerToolsTest, EveryWriteToolHasALostAnswerRow) {
    const QMap<QString, QString> rows{
        {"create_issue", R"({"title":"Call Ana"})"},
        {"update_issue", R"({"issue":"ENG-1","title":"Login page"})"},
        {"add_issue_comment", R"({"issue":"ENG-1","bodyMd":"Looks good"})"},
        {"edit_issue_comment", R"({"issue":"ENG-1","bodyMd":"Looks fine"})"},
        {"link_issues", R"({"issue":"ENG-1","target":"ENG-2","relation":"blocks"})"},
        {"unlink_issues", R"({"issue":"ENG-1","target":"ENG-2"})"},
        {"attach_link_to_issue", R"({"issue":"ENG-1","title":"Doc","url":"https://example.com/doc"})"},
        {"remove_issue_attachment", R"({"issue":"ENG-1","attachment":"Spec"})"},
        {"create_project", R"({"name":"Website"})"},
        {"update_project", R"({"project":"Mobile App","name":"Mobile"})"},
        {"create_project_milestone", R"({"project":"Mobile App","name":"GA"})"},
        {"update_project_milestone", R"({"project":"Mobile App","milestone":"Beta","completed":true})"},
        {"post_project_update", R"({"project":"Mobile App","bodyMd":"On track","health":"on_track"})"},
        {"edit_project_update", R"({"project":"Mobile App","bodyMd":"Slipping"})"},
        {"create_initiative", R"({"name":"Retention"})"},
        {"update_initiative", R"({"initiative":"Growth","name":"Growth 2027"})"},
        {"link_project_to_initiative", R"({"project":"Mobile App","initiative":"Growth"})"},
        {"post_initiative_update", R"({"initiative":"Growth","bodyMd":"Going well","health":"on_track"})"},
        {"create_cycle", R"({"startsAt":"2026-04-06","endsAt":"2026-04-19"})"},
        {"assign_issue_to_cycle", R"({"issue":"ENG-1","cycle":"Cycle 3"})"},
        {"close_cycle", R"({"cycle":"Cycle 3"})"},
        {"move_deal", R"({"deal":"Alder","stageName":"Won"})"},
        {"create_deal", R"({"name":"Birch"})"},
        {"update_deal", R"({"deal":"Alder","name":"Alder Oak"})"},
        {"create_contact", R"({"name":"Eli Park"})"},
        {"update_contact", R"({"contact":"Dana Lee","phone":"555-0100"})"},
        {"create_company", R"({"name":"Birchworks"})"},
        {"update_company", R"({"company":"Acme","name":"Acme Floors"})"},
        {"record_calendar_activity", R"({})"},
        {"record_mail_activity", R"({})"},
        {"resolve_waiting_item", R"({"item":"reply:w1","action":"no_action_needed"})"},
    };
    for (const BridgedTool& tool : AssistantToolCatalogue::usable()) {
        if (!tool.isWrite)
            continue;
        SCOPED_TRACE(tool.name.toStdString());
        if (!rows.contains(tool.name)) {
            ADD_FAILURE() << "no lost-answer row for the assistant's write " << tool.name.toStdString();
            continue;
        }
        SetUp();
        auto d = dispatcher();
        std::optional<ToolPlan> first;
        try {
            first = await(d->planTool(tool.name, rows.value(tool.name)));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "planning failed: " << error.what();
            continue;
        }
        if (!first || !first->isConfirm()) {
            ADD_FAILURE() << "no card: "
                          << (first && first->clarification() ? first->clarification()->json.toStdString()
                                                              : "");
            continue;
        }
        service->losing = true;
        const ToolCallFailure lost = awaitError<ToolCallFailure>(first->confirmation()->execute());
        service->losing = false;
        EXPECT_EQ(lost.message, lostAnswerCardText());
        EXPECT_TRUE(isOutcomeUnknown(lost.json)) << lost.json.toStdString();
        EXPECT_GE(service->made, 1);
        const int made = service->made;

        // "Try again": the same card asked for and applied.
        const auto again = await(d->planTool(tool.name, rows.value(tool.name)));
        if (!again || !again->isConfirm()) {
            ADD_FAILURE() << "no card asked again";
            continue;
        }
        try {
            (void)await(again->confirmation()->execute());
        } catch (const ToolCallFailure& held) {
            EXPECT_TRUE(isOutcomeUnknown(held.json)) << held.json.toStdString();
        }
        EXPECT_EQ(service->made, made) << "a second record";
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
