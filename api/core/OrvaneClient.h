#pragma once

#include "api/account/AccountAPI.h"
#include "api/auth/HandoffExchanger.h"
#include "api/auth/NativeAuthAPI.h"
#include "api/auth/SessionAPI.h"
#include "api/core/APIError.h"
#include "api/core/AuthEvent.h"
#include "api/core/Cancellation.h"
#include "api/core/ClientInfo.h"
#include "api/core/Endpoint.h"
#include "api/core/HTTPTransfer.h"
#include "api/core/OrvaneCoding.h"
#include "api/core/RequestLog.h"
#include "api/core/ServerEnvironment.h"
#include "api/core/WriteEndpoints.h"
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
#include "platform/Resend.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>

class QNetworkAccessManager;

namespace orvane {

// Supplies the bearer token; none (or an empty text) when nobody is signed in.
class TokenProvider {
public:
    virtual ~TokenProvider() = default;
    virtual QCoro::Task<std::optional<QString>> accessToken() = 0;
};

struct APIResponse {
    QByteArray body;
    HTTPResponse response;
};

using AuthEventHandler = std::function<void(const AuthEvent&)>;

// A write as it leaves the client. One sent with no turn of the write road standing as its
// endpoint was built (or with one for another write), or built with no declaration of its own, is
// off the road: no store's road ordered it, bound it to its workspace or reads it back after a
// lost answer.
struct SentWrite {
    QString call; // the declared write it is, e.g. "updateIssue"; empty when it declares none
    HTTPMethod method = HTTPMethod::post;
    QString path; // as the request log shows it
    bool onRoad = false;
    Resend resend = Resend::byMethod;                    // whether the network stack may send it again
    const QList<FieldDescription>* bodyFields = nullptr; // as its endpoint has them
    // A JSON body with fields of its own that its endpoint does not describe.
    bool undescribedBody = false;
    const char* builtBy = ""; // the call that built it
    const char* madeAt = "";  // the file that handed it to the road
};
using WriteObserver = std::function<void(const SentWrite&)>;

// The one HTTP client of the service. It lives on the main thread and is shared: every
// call keeps the client alive until it ends, so replacing the client (a server switch)
// lets calls in flight finish on the old one. Each domain interface is implemented in the
// domain's own folder (api/<domain>/OrvaneClient<Domain>.cpp).
class OrvaneClient : public std::enable_shared_from_this<OrvaneClient>,
                     public AccountAPI,
                     public WorkspaceAPI,
                     public NativeAuthAPI,
                     public SessionAPI,
                     public IssuesAPI,
                     public RecordAttachmentsAPI,
                     public SearchAPI,
                     public PlanningAPI,
                     public InboxAPI,
                     public ActionsAPI,
                     public ClientsAPI,
                     public CrmAPI,
                     public InvoicesAPI,
                     public HandoffExchanger {
public:
    static constexpr qint64 maxAttachmentBytes = 4'194'304;

    static std::shared_ptr<OrvaneClient> create(ServerEnvironment environment, ClientInfo clientInfo,
                                                std::shared_ptr<TokenProvider> tokenProvider,
                                                QNetworkAccessManager* network = nullptr);
    virtual ~OrvaneClient() = default;

    const ServerEnvironment& environment() const { return m_environment; }
    const ClientInfo& clientInfo() const { return m_clientInfo; }

    void setWorkspaceId(std::optional<QString> workspaceId) { m_workspaceId = std::move(workspaceId); }
    const std::optional<QString>& workspaceId() const { return m_workspaceId; }
    void setAuthEventHandler(AuthEventHandler handler) { m_authEventHandler = std::move(handler); }
    // An empty sink puts the default one (the "orvane.app.api" log) back.
    void setLogSink(RequestLogSink sink);

    // Each write is told here as it leaves. One outside the write road is also counted and logged
    // by its declared name: a store that forgot the road shows up in the tests that watch this.
    void setWriteObserver(WriteObserver observer) { m_writeObserver = std::move(observer); }
    qint64 unroutedWrites() const { return m_unroutedWrites; }
    // Refuses, rather than only tells, a write outside the write road: it fails before anything
    // is sent. The application's client does; the client's own tests call it directly.
    void setRefusesWritesOffTheRoad(bool refuses) { m_refusesOffRoad = refuses; }

    // Whether the network stack may send a request again by itself. A declared write is resent as
    // its declaration says, whoever sends it; any other request by its method and key: a plain
    // creation reaches the service once, while reads, PUT and DELETE, the PATCHes (each sets
    // fields) and creations the service recognises by their key may go again.
    static Resend resendByMethod(HTTPMethod method, bool keyed);
    static Resend resendDeclared(const WriteEndpoint& declared);
    // The declaration the endpoint is built with: none on a read, on a write built with no kind,
    // or when its kind declares no such method.
    static const WriteEndpoint* declaredFor(const Endpoint& endpoint);
    // Whether the endpoint goes as its declared write in the road's turn for that write.
    static bool isOnRoad(const Endpoint& endpoint);

    // Sends the request; a 2xx answer returns its body unread, anything else throws APIError.
    QCoro::Task<APIResponse> send(Endpoint endpoint, CancellationToken cancel = {});
    QCoro::Task<void> sendDiscardingBody(Endpoint endpoint, CancellationToken cancel = {});

    // Answers at least this long are decoded on a worker thread: a long list would otherwise
    // hold up the window for as long as its decoding takes.
    static constexpr qsizetype workerDecodeBytes = 256 * 1024;

    template <class T>
    QCoro::Task<T> sendAndDecode(Endpoint endpoint, CancellationToken cancel = {}) {
        auto self = shared_from_this();
        const APIResponse response = co_await send(std::move(endpoint), std::move(cancel));
        if (response.body.size() < workerDecodeBytes)
            co_return decodeResponse<T>(response.body);
        T decoded = co_await decodeOnWorker<T>(response.body);
        co_return decoded;
    }
    // The same for the answer of one record held at `key`: when it does not decode, the failure
    // still carries that record's id and name (see `APIError::answeredRecord`).
    template <class T>
    QCoro::Task<T> sendAndDecodeRecord(Endpoint endpoint, QLatin1StringView key,
                                       CancellationToken cancel = {}) {
        auto self = shared_from_this();
        const APIResponse response = co_await send(std::move(endpoint), std::move(cancel));
        if (response.body.size() < workerDecodeBytes)
            co_return decodeRecordResponse<T>(response.body, key);
        T decoded = co_await decodeOnWorker<T>(response.body, key);
        co_return decoded;
    }
    // The same, decoded on a worker however short the answer: for the pages of a list that can
    // grow to tens of thousands of records. Their strings are then made in a worker's heap, so
    // freeing a replaced list never leaves the main thread's heap full of freed blocks, which
    // slowed each of its later small allocations.
    template <class T>
    QCoro::Task<T> sendAndDecodeOnWorker(Endpoint endpoint, CancellationToken cancel = {}) {
        auto self = shared_from_this();
        const APIResponse response = co_await send(std::move(endpoint), std::move(cancel));
        T decoded = co_await decodeOnWorker<T>(response.body);
        co_return decoded;
    }

    // Decodes on the application's thread pool; the coroutine goes on on its own thread.
    // With `recordKey`, decoded as `decodeRecordResponse` does.
    template <class T>
    static QCoro::Task<T> decodeOnWorker(QByteArray body,
                                         std::optional<QLatin1StringView> recordKey = std::nullopt) {
        struct Outcome {
            std::optional<T> value;
            std::exception_ptr failure;
        };
        auto outcome = std::make_shared<Outcome>();
        std::function<void()> work = [outcome, body = std::move(body), recordKey] {
            try {
                outcome->value.emplace(recordKey ? decodeRecordResponse<T>(body, *recordKey)
                                                 : decodeResponse<T>(body));
            } catch (...) {
                outcome->failure = std::current_exception();
            }
        };
        co_await runOnWorker(std::move(work));
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        T value = std::move(*outcome->value);
        co_return value;
    }
    // Runs `work` on the application's thread pool and resumes the caller on its own thread.
    static QCoro::Task<void> runOnWorker(std::function<void()> work);

    template <class T>
    static T decodeResponse(const QByteArray& body) {
        try {
            return OrvaneCoding::decode<T>(body);
        } catch (const DecodingError& error) {
            throw APIError::fromDecodingError(error);
        }
    }

    template <class T>
    static T decodeRecordResponse(const QByteArray& body, QLatin1StringView key) {
        try {
            return OrvaneCoding::decode<T>(body);
        } catch (const DecodingError& error) {
            APIError failure = APIError::fromDecodingError(error);
            failure.setAnsweredRecord(OrvaneCoding::referenceAt(body, key));
            throw failure;
        }
    }

    // Lower-case hex SHA-256 of the token: the session id that `sessionLost` reports.
    static QString sessionDigest(const QString& token);
    // Seconds from a "Retry-After" value: a decimal number or an ISO 8601 instant.
    static std::optional<double> parseRetryAfter(const std::optional<QString>& value,
                                                 const QDateTime& now = QDateTime::currentDateTimeUtc());

    // ==== AccountAPI ===============================================================
    // (overrides of AccountAPI; keep them inside this section)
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

    // ==== end of AccountAPI ========================================================

    // ==== WorkspaceAPI ===============================================================
    // (overrides of WorkspaceAPI; keep them inside this section)
    QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken cancel) override;
    QCoro::Task<MembersResponse> listMembers(CancellationToken cancel) override;
    QCoro::Task<AppsResponse> getApps(CancellationToken cancel) override;
    QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken cancel) override;
    QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput input,
                                                              CancellationToken cancel) override;

    // ==== end of WorkspaceAPI ========================================================

    // ==== NativeAuthAPI ===============================================================
    // (overrides of NativeAuthAPI; keep them inside this section)
    QCoro::Task<OnboardingCapabilities> fetchCapabilities(CancellationToken cancel) override;
    QCoro::Task<SignUpProof> startSignUp(SignUpRequest request, CancellationToken cancel) override;
    QCoro::Task<OTPResendReceipt> resendCode(QString email, QString proof, CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> verifyCode(VerifyOTPRequest request,
                                                    CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> finishSignUp(SignUpFinishRequest request,
                                                      CancellationToken cancel) override;
    QCoro::Task<AppleSignInOutcome> signInWithApple(AppleSignInRequest request,
                                                    CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> completeAppleSignIn(AppleCompleteRequest request,
                                                             CancellationToken cancel) override;
    QCoro::Task<ProviderSignInStart> startProviderSignIn(ProviderSignInRequest request,
                                                         CancellationToken cancel) override;
    QCoro::Task<AppleSignInOutcome> exchangeCode(QString code, QString codeVerifier,
                                                 CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> completeProviderSignIn(ProviderCompleteRequest request,
                                                                CancellationToken cancel) override;
    QCoro::Task<PasskeyChallenge> passkeyRegistrationOptions(CancellationToken cancel) override;
    QCoro::Task<void> verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest request,
                                                CancellationToken cancel) override;
    QCoro::Task<PasskeyChallenge> passkeyAuthenticationOptions(CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse>
    verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest request,
                                CancellationToken cancel) override;
    // The browser hand-off's code exchange: the answer read as the bare session token.
    QCoro::Task<HandoffExchangeResponse> exchange(QString code, QString codeVerifier,
                                                  CancellationToken cancel) override;

    // ==== end of NativeAuthAPI ========================================================

    // ==== SessionAPI ===============================================================
    // (overrides of SessionAPI; keep them inside this section)
    QCoro::Task<SessionResponse> getSession(CancellationToken cancel) override;
    QCoro::Task<WorkspacesResponse> listWorkspaces(CancellationToken cancel) override;
    QCoro::Task<AccountWorkspacesResponse> listAccountWorkspaces(CancellationToken cancel) override;
    QCoro::Task<void> signOut(CancellationToken cancel) override;

    // ==== end of SessionAPI ========================================================

    // ==== IssuesAPI ===============================================================
    // (overrides of IssuesAPI; keep them inside this section)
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

    // ==== end of IssuesAPI ========================================================

    // ==== RecordAttachmentsAPI ===============================================================
    // (overrides of RecordAttachmentsAPI; keep them inside this section)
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

    // ==== end of RecordAttachmentsAPI ========================================================

    // ==== SearchAPI ===============================================================
    // (overrides of SearchAPI; keep them inside this section)
    QCoro::Task<SearchResultsPage> search(QString q, QList<SearchEntityType> types,
                                          std::optional<QString> teamKey, OffsetPage page,
                                          CancellationToken cancel) override;

    // ==== end of SearchAPI ========================================================

    // ==== PlanningAPI ===============================================================
    // (overrides of PlanningAPI; keep them inside this section)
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

    // ==== end of PlanningAPI ========================================================

    // ==== InboxAPI ===============================================================
    // (overrides of InboxAPI; keep them inside this section)
    QCoro::Task<NotificationInboxPage> listNotifications(NotificationQuery query,
                                                         CancellationToken cancel) override;
    QCoro::Task<qint64> unreadCount(CancellationToken cancel) override;
    QCoro::Task<void> setNotificationRead(QString id, bool read, CancellationToken cancel) override;
    QCoro::Task<qint64> markAllNotificationsRead(CancellationToken cancel) override;

    // ==== end of InboxAPI ========================================================

    // ==== ActionsAPI ===============================================================
    // (overrides of ActionsAPI; keep them inside this section)
    QCoro::Task<WaitingList> listWaiting(WaitingQuery query, CancellationToken cancel) override;
    QCoro::Task<qint64> waitingCount(CancellationToken cancel) override;
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString id, WaitingResolution resolution,
                                                     CancellationToken cancel) override;

    // ==== end of ActionsAPI ========================================================

    // ==== ClientsAPI ===============================================================
    // (overrides of ClientsAPI; keep them inside this section)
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
    QCoro::Task<RecordedInteractionsResult> recordInteractions(RecordInteractionsInput input,
                                                               CancellationToken cancel) override;
    QCoro::Task<QList<InteractionSourceStatus>> listInteractionSources(CancellationToken cancel) override;
    QCoro::Task<ForgetInteractionSourceResult> forgetInteractionSource(RecordedInteractionSource source,
                                                                       CancellationToken cancel) override;

    // ==== end of ClientsAPI ========================================================

    // ==== CrmAPI ===============================================================
    // (overrides of CrmAPI; keep them inside this section)
    QCoro::Task<CrmActivity> getActivity(QString id, CancellationToken cancel) override;
    QCoro::Task<CrmActivity> createActivity(ActivityInput input, CancellationToken cancel) override;
    QCoro::Task<CrmActivity> updateActivity(QString id, ActivityInput input, qint64 expectedVersion,
                                            CancellationToken cancel) override;

    // ==== end of CrmAPI ========================================================

    // ==== InvoicesAPI ===============================================================
    // (overrides of InvoicesAPI; keep them inside this section)
    QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query, CancellationToken cancel) override;
    QCoro::Task<CustomerInvoiceDetail> getInvoice(QString id, CancellationToken cancel) override;
    QCoro::Task<QByteArray> downloadInvoicePDF(QString id, CancellationToken cancel) override;

    // ==== end of InvoicesAPI ========================================================

protected:
    OrvaneClient(ServerEnvironment environment, ClientInfo clientInfo,
                 std::shared_ptr<TokenProvider> tokenProvider, QNetworkAccessManager* network);

private:
    void reportAuthEvent(const ServerFailure& failure, const std::optional<QString>& tokenUsed,
                         const std::optional<QString>& workspaceAsked);
    void log(const RequestLogEntry& entry) const;
    void noteWrite(const Endpoint& endpoint, const WriteEndpoint* declared, bool onRoad, Resend resend);

    const ServerEnvironment m_environment;
    const ClientInfo m_clientInfo;
    const std::shared_ptr<TokenProvider> m_tokenProvider;
    QNetworkAccessManager* const m_network; // none: the process-wide one, made with the first request
    std::optional<QString> m_workspaceId;
    AuthEventHandler m_authEventHandler;
    std::optional<QString> m_lastReportedSessionDigest;
    RequestLogSink m_logSink;
    WriteObserver m_writeObserver;
    qint64 m_unroutedWrites = 0;
    bool m_refusesOffRoad = false;
};

} // namespace orvane
