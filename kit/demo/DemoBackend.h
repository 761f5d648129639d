#pragma once

#include "api/account/AccountAPI.h"
#include "api/auth/SessionAPI.h"
#include "api/core/APIError.h"
#include "api/core/Cancellation.h"
#include "api/crm/ClientsAPI.h"
#include "api/crm/CrmAPI.h"
#include "api/inbox/ActionsAPI.h"
#include "api/inbox/InboxAPI.h"
#include "api/invoices/InvoicesAPI.h"
#include "api/issues/IssuesAPI.h"
#include "api/issues/RecordAttachmentsAPI.h"
#include "api/issues/SearchAPI.h"
#include "api/planning/PlanningAPI.h"
#include "api/workspace/WorkspaceAPI.h"

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace orvane {

// One recorded mail or calendar interaction of one stored contact.
struct RecordedRow {
    RecordedInteractionSource source = RecordedInteractionSource::gmail;
    QString key;
    QString contactId;
    RecordedInteractionKind kind = RecordedInteractionKind::emailSent;
    QDateTime occurredAt;
    QDateTime recordedAt;
    QString recordedBy;

    friend bool operator==(const RecordedRow&, const RecordedRow&) = default;
};

size_t qHash(const RecordedRow& row, size_t seed = 0);

// An in-process stand-in for the hosted service: one whole demo workspace held in memory,
// answering the service's API interfaces. It lives on the main thread like every actor of
// the client; its state changes only there, and every write is done before it answers. A
// read whose cost grows with the workspace (an issue's page, a list, a search) takes copies
// of the collections it reads, which share their items, scans them on a worker and answers
// once back, reading nothing of the back end once the scan is under way; the issue listing
// first waits `listLatency`. Everything is public so that the owner can set `listLatency`
// and tests can read the state.
class DemoBackend : public std::enable_shared_from_this<DemoBackend>,
                    public AccountAPI,
                    public WorkspaceAPI,
                    public SessionAPI,
                    public IssuesAPI,
                    public RecordAttachmentsAPI,
                    public SearchAPI,
                    public PlanningAPI,
                    public InboxAPI,
                    public ActionsAPI,
                    public ClientsAPI,
                    public CrmAPI,
                    public InvoicesAPI {
public:
    using Clock = std::function<QDateTime()>;

    // The system clock in UTC, to the millisecond.
    static QDateTime systemNow();

    // When the seeded files (the issue attachments and the bodies of the file store) are put in
    // place: with the rest of the seed, or when an operation first reads or writes them, as
    // encoding the floor plan takes longer than building all the rest of the seed.
    enum class SeedFiles { atOnce, onFirstUse };

    explicit DemoBackend(Clock clock = &DemoBackend::systemNow, SeedFiles files = SeedFiles::atOnce);
    static std::shared_ptr<DemoBackend> create(Clock clock = &DemoBackend::systemNow,
                                               SeedFiles files = SeedFiles::atOnce);
    ~DemoBackend() override = default;

    // Puts every collection back to the seed; the clock and the list latency stay.
    void reset();
    // Puts the seeded files in place when they are still waiting for their first use.
    void seedFiles();
    bool filesSeeded() const { return !m_filesPending; }

    // The failure of every lookup that finds nothing: 404, "<thing> not found.".
    static APIError notFound(const QString& thing);
    // A server failure with only a status, a message and at most a code.
    static APIError failure(qint64 status, const QString& message, std::optional<APIErrorCode> code = {});
    // One "issue.created" event per seeded issue, then one "comment.added" per seeded comment.
    static QList<ActivityEvent> seedActivity();
    static QList<ActivityEvent> seedActivity(const QList<IssueListItem>& issues,
                                             const QList<IssueComment>& comments);

    // A new whole lower-cased UUID text (activity event identifiers).
    static QString newUUIDText();
    // `prefix` + "-" + the first eight characters of a new lower-cased UUID text.
    static QString newIdentifier(const QString& prefix);

    // The issue listing's wait: none when `listLatency` is not positive; cancelling the token
    // ends it in the cancelled APIError. It touches no state after it suspends; a caller that
    // reads state afterwards keeps the backend alive across it (weak_from_this().lock()).
    QCoro::Task<void> waitListLatency(CancellationToken cancel);

    // The answer of an operation the demo cannot perform: 501 "Not available in the demo.".
    template <typename T>
    static QCoro::Task<T> notAvailable() {
        std::suspend_never ready;
        co_await ready;
        throw failure(501, QStringLiteral("Not available in the demo."));
    }

    // ==== State (in this order) ====================================================
    QList<IssueListItem> issues;
    QList<IssueComment> comments;
    QList<IssueRelation> relations;
    QList<IssueAttachment> attachments;
    QList<RecordAttachment> recordAttachments;
    QMap<QString, QByteArray> uploads;
    QList<ActivityEvent> activity;
    QList<Project> projects;
    QList<ProjectMilestone> milestones;
    QList<ProjectUpdate> projectUpdates;
    QList<Cycle> cycles;
    QList<Initiative> initiatives;
    QList<InitiativeUpdate> initiativeUpdates;
    QList<Company> companies;
    QList<Contact> contacts;
    QList<Deal> deals;
    QList<Note> notes;
    QList<CrmActivity> activities;
    QList<NotificationInboxEntry> notifications;
    QMap<QString, QDateTime> snoozed;
    QSet<QString> resolved;
    QList<CustomerInvoice> invoices;
    AccountPreferences preferences;
    AccountProfile account;
    QMap<QString, bool> follows;
    QList<RecordedRow> recordedRows;
    qint64 nextIssueNumber = 16;
    Clock now;
    std::chrono::milliseconds listLatency{0};

    // ==== SessionAPI ================================================================
    QCoro::Task<SessionResponse> getSession(CancellationToken cancel) override;
    QCoro::Task<WorkspacesResponse> listWorkspaces(CancellationToken cancel) override;
    QCoro::Task<AccountWorkspacesResponse> listAccountWorkspaces(CancellationToken cancel) override;
    QCoro::Task<void> signOut(CancellationToken cancel) override;

    // ==== WorkspaceAPI ==============================================================
    QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken cancel) override;
    QCoro::Task<MembersResponse> listMembers(CancellationToken cancel) override;
    QCoro::Task<AppsResponse> getApps(CancellationToken cancel) override;
    QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken cancel) override;
    QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput input,
                                                              CancellationToken cancel) override;

    // ==== InboxAPI ==================================================================
    QCoro::Task<NotificationInboxPage> listNotifications(NotificationQuery query,
                                                         CancellationToken cancel) override;
    QCoro::Task<qint64> unreadCount(CancellationToken cancel) override;
    QCoro::Task<void> setNotificationRead(QString id, bool read, CancellationToken cancel) override;
    QCoro::Task<qint64> markAllNotificationsRead(CancellationToken cancel) override;

    // ==== InvoicesAPI ===============================================================
    QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query, CancellationToken cancel) override;
    QCoro::Task<CustomerInvoiceDetail> getInvoice(QString id, CancellationToken cancel) override;
    QCoro::Task<QByteArray> downloadInvoicePDF(QString id, CancellationToken cancel) override;

    // ==== SearchAPI =================================================================
    QCoro::Task<SearchResultsPage> search(QString q, QList<SearchEntityType> types,
                                          std::optional<QString> teamKey, OffsetPage page,
                                          CancellationToken cancel) override;

    // ==== AccountAPI ================================================================
    QCoro::Task<AccountProfile> getAccount(CancellationToken cancel) override;
    QCoro::Task<AccountProfile> updateProfile(UpdateProfileInput input, CancellationToken cancel) override;
    QCoro::Task<AccountSessionsResponse> listSessions(CancellationToken cancel) override;
    QCoro::Task<void> revokeSession(QString sessionId, CancellationToken cancel) override;
    QCoro::Task<void> revokeOtherSessions(CancellationToken cancel) override;
    QCoro::Task<void> deleteAccount(DeleteAccountInput input, CancellationToken cancel) override;
    QCoro::Task<void> registerPushDevice(PushDeviceInput input, CancellationToken cancel) override;
    QCoro::Task<void> unregisterPushDevice(CancellationToken cancel) override;
    QCoro::Task<std::optional<AccountSecurityStatus>> securityStatus(CancellationToken cancel) override;
    QCoro::Task<ReauthenticationProof> reauthenticationProof(QString password, std::optional<QString> code,
                                                             bool backup, CancellationToken cancel) override;
    QCoro::Task<void> deleteAccountWithProof(QString confirmEmail, QString proof,
                                             CancellationToken cancel) override;

    // ==== ActionsAPI ================================================================
    QCoro::Task<WaitingList> listWaiting(WaitingQuery query, CancellationToken cancel) override;
    QCoro::Task<qint64> waitingCount(CancellationToken cancel) override;
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString id, WaitingResolution resolution,
                                                     CancellationToken cancel) override;

    // ==== CrmAPI ====================================================================
    QCoro::Task<CrmActivity> getActivity(QString id, CancellationToken cancel) override;
    QCoro::Task<CrmActivity> createActivity(ActivityInput input, CancellationToken cancel) override;
    QCoro::Task<CrmActivity> updateActivity(QString id, ActivityInput input, qint64 expectedVersion,
                                            CancellationToken cancel) override;

    // ==== ClientsAPI: recorded interactions =========================================
    QCoro::Task<RecordedInteractionsResult> recordInteractions(RecordInteractionsInput input,
                                                               CancellationToken cancel) override;
    QCoro::Task<QList<InteractionSourceStatus>> listInteractionSources(CancellationToken cancel) override;
    QCoro::Task<ForgetInteractionSourceResult> forgetInteractionSource(RecordedInteractionSource source,
                                                                       CancellationToken cancel) override;

    // ==== ClientsAPI: contacts/companies/deals/notes (RECORDS) ====================
    QCoro::Task<QList<Company>> listCompanies(std::optional<QString> search, bool includeArchived,
                                              OffsetPage page, CancellationToken cancel) override;
    QCoro::Task<CompanyDetail> getCompany(QString id, CancellationToken cancel) override;
    QCoro::Task<ActivityPage> listCompanyActivity(QString companyId, std::optional<HistoryCursor> cursor,
                                                  qint64 limit, CancellationToken cancel) override;
    QCoro::Task<QList<Contact>> listContacts(std::optional<QString> search, std::optional<QString> companyId,
                                             bool includeArchived, OffsetPage page,
                                             CancellationToken cancel) override;
    QCoro::Task<ContactDetail> getContact(QString id, CancellationToken cancel) override;
    QCoro::Task<Company> createCompany(CreateCompanyInput input, CancellationToken cancel) override;
    QCoro::Task<Company> updateCompany(QString id, UpdateCompanyInput input,
                                       CancellationToken cancel) override;
    QCoro::Task<Contact> createContact(CreateContactInput input, CancellationToken cancel) override;
    QCoro::Task<Contact> updateContact(QString id, UpdateContactInput input,
                                       CancellationToken cancel) override;
    QCoro::Task<QList<DealStage>> listDealStages(CancellationToken cancel) override;
    QCoro::Task<QList<Deal>> listDeals(std::optional<QString> search, std::optional<QString> stageId,
                                       std::optional<QString> companyId, std::optional<QString> ownerId,
                                       bool includeArchived, OffsetPage page,
                                       CancellationToken cancel) override;
    QCoro::Task<DealDetail> getDeal(QString id, CancellationToken cancel) override;
    QCoro::Task<Deal> moveDeal(QString id, MoveDealInput input, CancellationToken cancel) override;
    QCoro::Task<Deal> createDeal(CreateDealInput input, CancellationToken cancel) override;
    QCoro::Task<Deal> updateDeal(QString id, UpdateDealInput input, CancellationToken cancel) override;
    QCoro::Task<QList<Note>> listNotes(std::optional<QString> search, std::optional<QString> companyId,
                                       std::optional<QString> contactId, std::optional<QString> dealId,
                                       std::optional<QString> projectId, bool favoritesOnly, OffsetPage page,
                                       CancellationToken cancel) override;
    QCoro::Task<Note> getNote(QString id, CancellationToken cancel) override;
    QCoro::Task<Note> createNote(CreateNoteInput input, CancellationToken cancel) override;
    QCoro::Task<Note> updateNote(QString id, UpdateNoteInput input, CancellationToken cancel) override;
    QCoro::Task<Note> setNoteFavorite(QString id, bool favorite, CancellationToken cancel) override;

    // One activity event by the demo person, stamped now, appended to `activity`.
    void appendActivity(ActivityEntityType entityType, const QString& entityId, const QString& eventType,
                        const QString& summary, const QMap<QString, JSONValue>& metadata = {});
    // Makes exactly the deals of `dealIds` list the contact (or belong to the company).
    void relinkDealsToContact(const QString& contactId, const QList<QString>& dealIds);
    void relinkDealsToCompany(const QString& companyId, const QList<QString>& dealIds);
    // ==== end of ClientsAPI: contacts/companies/deals/notes (RECORDS) =============

    // ==== IssuesAPI (RECORDS) ======================================================
    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query, CancellationToken cancel) override;
    QCoro::Task<IssueDetail> fetchIssue(QString issueId, CancellationToken cancel) override;
    QCoro::Task<ActivityPage> listIssueActivity(QString issueId, std::optional<HistoryCursor> cursor,
                                                qint64 limit, CancellationToken cancel) override;
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid idempotencyKey,
                                   CancellationToken cancel) override;
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input,
                                   CancellationToken cancel) override;
    QCoro::Task<IssueComment> addComment(QString issueId, AddCommentInput input,
                                         CancellationToken cancel) override;
    QCoro::Task<IssueComment> editComment(QString issueId, QString commentId, EditCommentInput input,
                                          CancellationToken cancel) override;
    QCoro::Task<IssueRelation> linkRelation(QString issueId, LinkRelationInput input,
                                            CancellationToken cancel) override;
    QCoro::Task<IssueRelation> removeRelation(QString issueId, QString relationId,
                                              CancellationToken cancel) override;
    QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input,
                                                   CancellationToken cancel) override;
    QCoro::Task<IssueAttachment> removeAttachment(QString issueId, QString attachmentId,
                                                  CancellationToken cancel) override;
    QCoro::Task<UploadOutcome> uploadAttachment(QString issueId, QByteArray data, QString fileName,
                                                QUuid idempotencyKey, CancellationToken cancel) override;
    QCoro::Task<AttachmentContent> downloadAttachment(QString issueId, QString attachmentId,
                                                      CancellationToken cancel) override;
    QCoro::Task<DownloadTicket> createDownloadTicket(QString issueId, QString attachmentId,
                                                     CancellationToken cancel) override;
    QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId, CancellationToken cancel) override;
    QCoro::Task<FollowState> setFollowing(NotificationSubjectType subjectType, QString subjectId,
                                          bool following, CancellationToken cancel) override;
    QCoro::Task<FollowState> fetchFollowState(NotificationSubjectType subjectType, QString subjectId,
                                              CancellationToken cancel) override;

    // The position and a copy of the first row with that issue id; "Issue" not found otherwise.
    std::pair<qsizetype, IssueListItem> issueIndex(const QString& id) const;
    // After a comment: one more revision and a new update time; nothing when the issue is gone.
    void touchIssue(const QString& id);
    // ==== end of IssuesAPI (RECORDS) ===============================================

    // ==== RecordAttachmentsAPI (RECORDS) ===========================================
    QCoro::Task<QList<RecordAttachment>> listRecordAttachments(AttachmentTarget target,
                                                               CancellationToken cancel) override;
    QCoro::Task<RecordAttachment> addRecordAttachmentLink(AttachmentTarget target,
                                                          AddAttachmentLinkInput input,
                                                          CancellationToken cancel) override;
    QCoro::Task<RecordAttachment> removeRecordAttachment(AttachmentTarget target, QString attachmentId,
                                                         CancellationToken cancel) override;
    QCoro::Task<RecordUploadOutcome> uploadRecordAttachment(AttachmentTarget target, QByteArray data,
                                                            QString fileName, QUuid idempotencyKey,
                                                            CancellationToken cancel) override;
    QCoro::Task<AttachmentContent> downloadRecordAttachment(AttachmentTarget target, QString attachmentId,
                                                            CancellationToken cancel) override;
    QCoro::Task<DownloadTicket> createRecordDownloadTicket(AttachmentTarget target, QString attachmentId,
                                                           CancellationToken cancel) override;
    // ==== end of RecordAttachmentsAPI (RECORDS) ====================================

    // ==== PlanningAPI (RECORDS) ====================================================
    QCoro::Task<QList<Project>> listProjects(std::optional<QString> q, std::optional<QString> teamKey,
                                             bool unassignedOnly, std::optional<QString> initiativeId,
                                             bool includeArchived, bool archivedOnly, OffsetPage page,
                                             CancellationToken cancel) override;
    QCoro::Task<ProjectDetail> fetchProject(QString projectId, CancellationToken cancel) override;
    QCoro::Task<UpdatesPage<ProjectUpdate>> listProjectUpdates(QString projectId,
                                                               std::optional<HistoryCursor> cursor,
                                                               qint64 limit,
                                                               CancellationToken cancel) override;
    QCoro::Task<Project> createProject(CreateProjectInput input, CancellationToken cancel) override;
    QCoro::Task<Project> updateProject(QString projectId, UpdateProjectInput input,
                                       CancellationToken cancel) override;
    QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input,
                                                  CancellationToken cancel) override;
    QCoro::Task<ProjectMilestone> updateMilestone(QString projectId, QString milestoneId,
                                                  UpdateMilestoneInput input,
                                                  CancellationToken cancel) override;
    QCoro::Task<ProjectMilestone> deleteMilestone(QString projectId, QString milestoneId,
                                                  CancellationToken cancel) override;
    QCoro::Task<ProjectUpdate> postProjectUpdate(QString projectId, PostStatusUpdateInput input,
                                                 CancellationToken cancel) override;
    QCoro::Task<ProjectUpdate> editProjectUpdate(QString projectId, QString updateId,
                                                 EditStatusUpdateInput input,
                                                 CancellationToken cancel) override;
    QCoro::Task<QList<Cycle>> listCycles(std::optional<QString> q, std::optional<QString> teamKey,
                                         OffsetPage page, CancellationToken cancel) override;
    QCoro::Task<Cycle> fetchCycle(QString cycleId, CancellationToken cancel) override;
    QCoro::Task<Cycle> createCycle(CreateCycleInput input, CancellationToken cancel) override;
    QCoro::Task<Cycle> updateCycle(QString cycleId, UpdateCycleInput input,
                                   CancellationToken cancel) override;
    QCoro::Task<CloseCycleResult> closeCycle(QString cycleId, CloseCycleInput input,
                                             CancellationToken cancel) override;
    QCoro::Task<QList<Initiative>> listInitiatives(std::optional<QString> q, bool includeArchived,
                                                   bool archivedOnly, OffsetPage page,
                                                   CancellationToken cancel) override;
    QCoro::Task<InitiativeDetail> fetchInitiative(QString initiativeId, CancellationToken cancel) override;
    QCoro::Task<UpdatesPage<InitiativeUpdate>> listInitiativeUpdates(QString initiativeId,
                                                                     std::optional<HistoryCursor> cursor,
                                                                     qint64 limit,
                                                                     CancellationToken cancel) override;
    QCoro::Task<Initiative> createInitiative(CreateInitiativeInput input, CancellationToken cancel) override;
    QCoro::Task<Initiative> updateInitiative(QString initiativeId, UpdateInitiativeInput input,
                                             CancellationToken cancel) override;
    QCoro::Task<InitiativeUpdate> postInitiativeUpdate(QString initiativeId, PostStatusUpdateInput input,
                                                       CancellationToken cancel) override;
    QCoro::Task<InitiativeUpdate> editInitiativeUpdate(QString initiativeId, QString updateId,
                                                       EditStatusUpdateInput input,
                                                       CancellationToken cancel) override;
    QCoro::Task<GenericResumeContext> fetchPlanningResume(EntityType kind, QString id,
                                                          CancellationToken cancel) override;

    // The position and a copy of the first project with that id; "Project" not found otherwise.
    std::pair<qsizetype, Project> locateProject(const QString& id) const;
    // The synchronous cores of the updates, which posting and closing also run.
    Project updatingProject(qsizetype position, const UpdateProjectInput& input);
    Cycle updatingCycle(const QString& id, const UpdateCycleInput& input);
    Initiative updatingInitiative(qsizetype position, const UpdateInitiativeInput& input);
    // ==== end of PlanningAPI (RECORDS) =============================================

private:
    // The positions of a list of projects, newest update first, as the listing orders them,
    // kept with the list they were sorted for while that list is unchanged: `projects` shares
    // its storage with `sortedFor` until it changes, and any change detaches it onto other
    // storage. Made on a worker by the listing and kept by it on the main thread; shared with
    // the listings under way, so that one ending after the back end went still has it.
    struct ProjectsOrder {
        QList<Project> sortedFor;
        QList<qsizetype> positions;
    };

    SeedFiles m_seedFiles = SeedFiles::atOnce;
    bool m_filesPending = false;
    std::shared_ptr<ProjectsOrder> m_projectsOrder = std::make_shared<ProjectsOrder>();
};

} // namespace orvane
