#pragma once

#include "ai/dispatch/AssistantAPI.h"
#include "kit/writes/RecordWrites.h"

#include <functional>
#include <memory>

namespace orvane {

class AppServices;
struct AssistantWorkspaceContext;

// The assistant's operations over the service: fixed page sizes and filters, the team scope
// as the default team of project and cycle listings, and the client-record inputs checked
// and converted before anything is sent.
class OrvaneAssistantAPI : public AssistantAPI {
public:
    // The one team the person narrowed the workspace to now; none for all teams.
    using TeamScope = std::function<std::optional<QString>()>;
    // `teamScope` is read at each listing, so the listings follow the sidebar's scope.
    OrvaneAssistantAPI(ServiceAPI service, TeamScope teamScope);
    // A scope fixed for the object's life.
    OrvaneAssistantAPI(ServiceAPI service, std::optional<QString> teamKey);

    // The assistant of the app's services: their client, the sidebar's team scope, and the write
    // road of the workspace's stores.
    static std::shared_ptr<OrvaneAssistantAPI> of(AppServices* services);
    // What the assistant knows of the services' chosen workspace, read at each turn.
    static std::function<std::optional<AssistantWorkspaceContext>()> workspaceOf(AppServices* services);

    // The team project and cycle listings default to now; none for all teams.
    std::optional<QString> teamKey() const;

    // The road the stores of the chosen workspace write on, asked at each write. On the road, the
    // assistant's writes queue with the pages' writes of the same record, go to the workspace
    // they were made in, and are read back as their endpoints declare when their answer is lost.
    // Without one given, the assistant's own road, bound to no workspace; one given that has no
    // road any more (the services gone, signed out) sends nothing.
    using WriteRoad = std::function<RecordWrites*()>;
    void setWriteRoad(WriteRoad road) { m_road = std::move(road); }

    static constexpr qint64 pageSize = 100;
    static constexpr int maxPages = 10;

    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query) override;
    QCoro::Task<IssueDetail> fetchIssue(QString issueId) override;
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid idempotencyKey) override;
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input) override;
    QCoro::Task<Issue> changeIssue(QString issueId, IssueChange change) override;
    QCoro::Task<void> addComment(QString issueId, QString bodyMd) override;
    QCoro::Task<void> editComment(QString issueId, QString commentId, EditCommentInput input) override;
    QCoro::Task<IssueRelation> linkRelation(QString issueId, LinkRelationInput input) override;
    QCoro::Task<void> removeRelation(QString issueId, QString relationId) override;
    QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input) override;
    QCoro::Task<void> removeAttachment(QString issueId, QString attachmentId) override;
    QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId) override;
    QCoro::Task<GenericResumeContext> fetchPlanningResume(EntityType kind, QString id) override;
    QCoro::Task<SearchResultsPage> search(QString query, QList<SearchEntityType> types, qint64 offset,
                                          qint64 limit) override;
    QCoro::Task<QList<Project>> listProjects(std::optional<QString> teamKey,
                                             CancellationToken cancel = {}) override;
    QCoro::Task<ProjectDetail> fetchProject(QString projectId) override;
    QCoro::Task<Project> createProject(CreateProjectInput input) override;
    QCoro::Task<Project> updateProject(QString projectId, UpdateProjectInput input) override;
    QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input) override;
    QCoro::Task<ProjectMilestone> updateMilestone(QString projectId, QString milestoneId,
                                                  UpdateMilestoneInput input) override;
    QCoro::Task<ProjectUpdate> postProjectUpdate(QString projectId, PostStatusUpdateInput input) override;
    QCoro::Task<void> editProjectUpdate(QString projectId, QString updateId,
                                        EditStatusUpdateInput input) override;
    QCoro::Task<void> changeProjectUpdate(QString projectId, QString updateId,
                                          ProjectUpdateEdit edit) override;
    QCoro::Task<QList<Initiative>> listInitiatives(std::optional<QString> query,
                                                   CancellationToken cancel = {}) override;
    QCoro::Task<InitiativeDetail> fetchInitiative(QString initiativeId) override;
    QCoro::Task<Initiative> createInitiative(CreateInitiativeInput input) override;
    QCoro::Task<Initiative> updateInitiative(QString initiativeId, UpdateInitiativeInput input) override;
    QCoro::Task<InitiativeUpdate> postInitiativeUpdate(QString initiativeId,
                                                       PostStatusUpdateInput input) override;
    QCoro::Task<QList<Cycle>> listCycles(std::optional<QString> teamKey,
                                         CancellationToken cancel = {}) override;
    QCoro::Task<Cycle> createCycle(CreateCycleInput input) override;
    QCoro::Task<CloseCycleResult> closeCycle(QString cycleId, CloseCycleInput input) override;
    QCoro::Task<QList<DealStage>> listDealStages() override;
    QCoro::Task<QList<Deal>> listDeals(std::optional<QString> query, std::optional<QString> stageId) override;
    QCoro::Task<Deal> moveDeal(QString dealId, MoveDealInput input) override;
    QCoro::Task<Deal> createDeal(AssistantDealInput input) override;
    QCoro::Task<Deal> updateDeal(QString dealId, AssistantDealInput input) override;
    QCoro::Task<QList<Contact>> listContacts(std::optional<QString> query) override;
    QCoro::Task<Contact> createContact(AssistantContactInput input) override;
    QCoro::Task<Contact> updateContact(QString contactId, AssistantContactInput input) override;
    QCoro::Task<Contact> changeContact(QString contactId, ContactChange change) override;
    QCoro::Task<QList<Company>> listCompanies(std::optional<QString> query) override;
    QCoro::Task<Company> createCompany(AssistantCompanyInput input) override;
    QCoro::Task<Company> updateCompany(QString companyId, AssistantCompanyInput input) override;
    QCoro::Task<Company> changeCompany(QString companyId, CompanyChange change) override;
    QCoro::Task<QList<WorkspaceMember>> listMembers(CancellationToken cancel = {}) override;
    QCoro::Task<WaitingList> listWaiting(WaitingQuery query) override;
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString key, WaitingResolution resolution) override;
    QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query) override;
    QCoro::Task<CustomerInvoiceDetail> getInvoice(QString invoiceId) override;

    // This computer's recording: the scanner of the scope and a reader for each kind it can
    // read, made afresh for every scan. Without it no kind is offered.
    struct DeviceRecording {
        std::shared_ptr<InteractionScanner> scanner;
        QHash<DeviceRecordingKind, std::function<std::shared_ptr<InteractionDeviceSource>()>> sources;
    };
    void setDeviceRecording(DeviceRecording recording) { m_recording = std::move(recording); }
    QSet<DeviceRecordingKind> deviceRecordingKinds() const override;
    QCoro::Task<std::optional<QDateTime>> lastDeviceRecordingDate(DeviceRecordingKind kind) override;
    QCoro::Task<Contact> fetchContact(QString contactId) override;
    QCoro::Task<Company> fetchCompany(QString companyId) override;
    QCoro::Task<InteractionScanReport> recordDeviceActivity(DeviceRecordingKind kind,
                                                            InteractionScanRange range) override;
    QCoro::Task<QList<AddressSuggestion>> addressSuggestions(InteractionScanReport report) override;

    // The service inputs the client-record writes send; they throw AssistantInputError.
    static CreateContactInput contactCreation(const AssistantContactInput& input);
    static UpdateContactInput contactUpdate(const AssistantContactInput& input);
    static CreateCompanyInput companyCreation(const AssistantCompanyInput& input);
    static UpdateCompanyInput companyUpdate(const AssistantCompanyInput& input);
    static CreateDealInput dealCreation(const AssistantDealInput& input);
    static UpdateDealInput dealUpdate(const AssistantDealInput& input);

private:
    template <class T>
    QCoro::Task<T> written(RecordWrite<T> write);
    // A change built from the record as read in its turn when `readFirst`, else from none.
    QCoro::Task<Issue> issueWrite(QString issueId, IssueChange change, bool readFirst);
    QCoro::Task<Contact> contactWrite(QString contactId, ContactChange change, bool readFirst);
    QCoro::Task<Company> companyWrite(QString companyId, CompanyChange change, bool readFirst);
    QCoro::Task<void> projectUpdateWrite(QString projectId, QString updateId, ProjectUpdateEdit edit,
                                         bool readFirst);
    QCoro::Task<void> removed(RecordRemoval removal);

    ServiceAPI m_service;
    TeamScope m_teamScope;
    WriteRoad m_road;
    std::unique_ptr<RecordWrites> m_ownRoad = std::make_unique<RecordWrites>();
    DeviceRecording m_recording;
};

} // namespace orvane
