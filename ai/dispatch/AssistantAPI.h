#pragma once

#include "ai/dispatch/DeviceRecordingKind.h"
#include "api/core/Cancellation.h"
#include "kit/app/ServiceAPI.h"
#include "kit/interactions/AddressSuggestions.h"
#include "kit/interactions/InteractionScanner.h"

#include <exception>
#include <functional>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

namespace orvane {

// An assistant operation this set-up cannot perform, named by the tool that needs it.
class AssistantAPIError : public std::exception {
public:
    explicit AssistantAPIError(QString endpoint);
    const QString& endpoint() const { return m_endpoint; }
    // "Not available in this app yet (needs link_issues)."
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }
    friend bool operator==(const AssistantAPIError& a, const AssistantAPIError& b) {
        return a.m_endpoint == b.m_endpoint;
    }

private:
    QString m_endpoint;
    QByteArray m_what;
};

// A client-record write refused before anything was sent.
class AssistantInputError : public std::exception {
public:
    explicit AssistantInputError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }
    friend bool operator==(const AssistantInputError& a, const AssistantInputError& b) {
        return a.m_message == b.m_message;
    }

private:
    QString m_message;
    QByteArray m_what;
};

struct AssistantContactInput {
    std::optional<QString> name;
    std::optional<QList<QString>> emails;
    std::optional<QList<QString>> phones;
    std::optional<QString> companyId;
    std::optional<QString> jobTitle;
    friend bool operator==(const AssistantContactInput&, const AssistantContactInput&) = default;
};

struct AssistantCompanyInput {
    std::optional<QString> name;
    std::optional<QList<QString>> domains;
    std::optional<QString> descriptionMd;
    friend bool operator==(const AssistantCompanyInput&, const AssistantCompanyInput&) = default;
};

struct AssistantDealInput {
    std::optional<QString> name;
    std::optional<QString> valueAmount;
    std::optional<QString> ownerId;
    std::optional<QString> companyId;
    std::optional<QList<QString>> contactIds;
    std::optional<QString> stageId;
    friend bool operator==(const AssistantDealInput&, const AssistantDealInput&) = default;
};

struct AssistantInquiryInput {
    QString request;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> company;
    QString channel;
    std::optional<QString> ownerId;
    std::optional<QString> nextStep;
    std::optional<QDateTime> dueAt;
    friend bool operator==(const AssistantInquiryInput&, const AssistantInquiryInput&) = default;
};

// The one way assistant tools reach the service. Every operation an implementation leaves
// out fails with AssistantAPIError naming the tool that would need it; the first seven
// have no such default.
class AssistantAPI {
public:
    virtual ~AssistantAPI() = default;

    virtual QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query) = 0;
    virtual QCoro::Task<IssueDetail> fetchIssue(QString issueId) = 0;
    virtual QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid idempotencyKey) = 0;
    virtual QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input) = 0;
    virtual QCoro::Task<void> addComment(QString issueId, QString bodyMd) = 0;
    virtual QCoro::Task<void> editComment(QString issueId, QString commentId, EditCommentInput input);
    virtual QCoro::Task<IssueRelation> linkRelation(QString issueId, LinkRelationInput input);
    virtual QCoro::Task<void> removeRelation(QString issueId, QString relationId);
    virtual QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input);
    virtual QCoro::Task<void> removeAttachment(QString issueId, QString attachmentId);
    virtual QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId);
    virtual QCoro::Task<GenericResumeContext> fetchPlanningResume(EntityType kind, QString id);
    virtual QCoro::Task<SearchResultsPage> search(QString query, QList<SearchEntityType> types, qint64 offset,
                                                  qint64 limit) = 0;
    virtual QCoro::Task<QList<Project>> listProjects(std::optional<QString> teamKey,
                                                     CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ProjectDetail> fetchProject(QString projectId);
    virtual QCoro::Task<Project> createProject(CreateProjectInput input);
    virtual QCoro::Task<Project> updateProject(QString projectId, UpdateProjectInput input);
    virtual QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input);
    virtual QCoro::Task<ProjectMilestone> updateMilestone(QString projectId, QString milestoneId,
                                                          UpdateMilestoneInput input);
    virtual QCoro::Task<ProjectUpdate> postProjectUpdate(QString projectId, PostStatusUpdateInput input);
    virtual QCoro::Task<void> editProjectUpdate(QString projectId, QString updateId,
                                                EditStatusUpdateInput input);
    virtual QCoro::Task<QList<Initiative>> listInitiatives(std::optional<QString> query,
                                                           CancellationToken cancel = {});
    virtual QCoro::Task<InitiativeDetail> fetchInitiative(QString initiativeId);
    virtual QCoro::Task<Initiative> createInitiative(CreateInitiativeInput input);
    virtual QCoro::Task<Initiative> updateInitiative(QString initiativeId, UpdateInitiativeInput input);
    virtual QCoro::Task<InitiativeUpdate> postInitiativeUpdate(QString initiativeId,
                                                               PostStatusUpdateInput input);
    virtual QCoro::Task<void> editInitiativeUpdate(QString initiativeId, QString updateId,
                                                   EditStatusUpdateInput input);
    virtual QCoro::Task<QList<Cycle>> listCycles(std::optional<QString> teamKey,
                                                 CancellationToken cancel = {});
    virtual QCoro::Task<Cycle> createCycle(CreateCycleInput input);
    virtual QCoro::Task<CloseCycleResult> closeCycle(QString cycleId, CloseCycleInput input);
    virtual QCoro::Task<QList<DealStage>> listDealStages();
    virtual QCoro::Task<QList<Deal>> listDeals(std::optional<QString> query, std::optional<QString> stageId);
    virtual QCoro::Task<Deal> moveDeal(QString dealId, MoveDealInput input);
    virtual QCoro::Task<Deal> createDeal(AssistantDealInput input);
    virtual QCoro::Task<Deal> updateDeal(QString dealId, AssistantDealInput input);
    virtual QCoro::Task<QList<Contact>> listContacts(std::optional<QString> query);
    virtual QCoro::Task<Contact> createContact(AssistantContactInput input);
    virtual QCoro::Task<Contact> updateContact(QString contactId, AssistantContactInput input);
    virtual QCoro::Task<QList<Company>> listCompanies(std::optional<QString> query);
    virtual QCoro::Task<Company> createCompany(AssistantCompanyInput input);
    virtual QCoro::Task<Company> updateCompany(QString companyId, AssistantCompanyInput input);
    virtual QCoro::Task<QList<WorkspaceMember>> listMembers(CancellationToken cancel = {});
    virtual QCoro::Task<WaitingList> listWaiting(WaitingQuery query);
    virtual QCoro::Task<WaitingResolveResult> resolveWaiting(QString key, WaitingResolution resolution);
    virtual QCoro::Task<QString> captureInquiry(AssistantInquiryInput input);
    virtual QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query);
    virtual QCoro::Task<CustomerInvoiceDetail> getInvoice(QString invoiceId);
    virtual QSet<DeviceRecordingKind> deviceRecordingKinds() const { return {}; }
    virtual QCoro::Task<std::optional<QDateTime>> lastDeviceRecordingDate(DeviceRecordingKind kind);

    // One contact or company as stored now.
    virtual QCoro::Task<Contact> fetchContact(QString contactId);
    virtual QCoro::Task<Company> fetchCompany(QString companyId);

    // A change built from the record as the service holds it when the change goes out: a whole
    // list it sends (labels, addresses, numbers, domains) keeps what was added meanwhile. An
    // implementation over the write road reads the record in the change's own turn, after every
    // earlier write of it (a page's, still on its way) has ended; by default it is read and the
    // change sent after.
    using IssueChange = std::function<UpdateIssueInput(const IssueDetail& held)>;
    using ContactChange = std::function<AssistantContactInput(const Contact& held)>;
    using CompanyChange = std::function<AssistantCompanyInput(const Company& held)>;
    virtual QCoro::Task<Issue> changeIssue(QString issueId, IssueChange change);
    virtual QCoro::Task<Contact> changeContact(QString contactId, ContactChange change);
    virtual QCoro::Task<Company> changeCompany(QString companyId, CompanyChange change);
    // An edit of a project's status update built the same way, from that update (none when the
    // service no longer lists it): the health or text the person left goes as it stands then.
    using ProjectUpdateEdit = std::function<EditStatusUpdateInput(const std::optional<ProjectUpdate>& held)>;
    virtual QCoro::Task<void> changeProjectUpdate(QString projectId, QString updateId,
                                                  ProjectUpdateEdit edit);
    // Reads this computer's calendar or mail over the range and records who took part; fails
    // with InteractionScanError when the source refuses, AssistantAPIError without a source.
    virtual QCoro::Task<InteractionScanReport> recordDeviceActivity(DeviceRecordingKind kind,
                                                                    InteractionScanRange range);
    // Existing contacts that could take the addresses of a scan that matched nobody.
    virtual QCoro::Task<QList<AddressSuggestion>> addressSuggestions(InteractionScanReport report);
};

// The assistant without a workspace behind it: every operation refuses.
class UnavailableAssistantAPI : public AssistantAPI {
public:
    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query) override;
    QCoro::Task<IssueDetail> fetchIssue(QString issueId) override;
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid idempotencyKey) override;
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input) override;
    QCoro::Task<void> addComment(QString issueId, QString bodyMd) override;
    QCoro::Task<SearchResultsPage> search(QString query, QList<SearchEntityType> types, qint64 offset,
                                          qint64 limit) override;
    QCoro::Task<QList<Project>> listProjects(std::optional<QString> teamKey,
                                             CancellationToken cancel = {}) override;
};

} // namespace orvane
