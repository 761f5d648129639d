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

    // Sends the request; a 2xx answer returns its body unread, anything else throws APIError.
    QCoro::Task<APIResponse> send(Endpoint endpoint, CancellationToken cancel = {});
    QCoro::Task<void> sendDiscardingBody(Endpoint endpoint, CancellationToken cancel = {});

    template <class T>
    QCoro::Task<T> sendAndDecode(Endpoint endpoint, CancellationToken cancel = {}) {
        auto self = shared_from_this();
        const APIResponse response = co_await send(std::move(endpoint), std::move(cancel));
        co_return decodeResponse<T>(response.body);
    }

    template <class T>
    static T decodeResponse(const QByteArray& body) {
        try {
            return OrvaneCoding::decode<T>(body);
        } catch (const DecodingError& error) {
            throw APIError::fromDecodingError(error);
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

    // ==== end of IssuesAPI ========================================================

    // ==== RecordAttachmentsAPI ===============================================================
    // (overrides of RecordAttachmentsAPI; keep them inside this section)

    // ==== end of RecordAttachmentsAPI ========================================================

    // ==== SearchAPI ===============================================================
    // (overrides of SearchAPI; keep them inside this section)

    // ==== end of SearchAPI ========================================================

    // ==== PlanningAPI ===============================================================
    // (overrides of PlanningAPI; keep them inside this section)

    // ==== end of PlanningAPI ========================================================

    // ==== InboxAPI ===============================================================
    // (overrides of InboxAPI; keep them inside this section)

    // ==== end of InboxAPI ========================================================

    // ==== ActionsAPI ===============================================================
    // (overrides of ActionsAPI; keep them inside this section)

    // ==== end of ActionsAPI ========================================================

    // ==== ClientsAPI ===============================================================
    // (overrides of ClientsAPI; keep them inside this section)

    // ==== end of ClientsAPI ========================================================

    // ==== CrmAPI ===============================================================
    // (overrides of CrmAPI; keep them inside this section)

    // ==== end of CrmAPI ========================================================

    // ==== InvoicesAPI ===============================================================
    // (overrides of InvoicesAPI; keep them inside this section)

    // ==== end of InvoicesAPI ========================================================

protected:
    OrvaneClient(ServerEnvironment environment, ClientInfo clientInfo,
                 std::shared_ptr<TokenProvider> tokenProvider, QNetworkAccessManager* network);

private:
    void reportAuthEvent(const ServerFailure& failure, const std::optional<QString>& tokenUsed);
    void log(const RequestLogEntry& entry) const;

    const ServerEnvironment m_environment;
    const ClientInfo m_clientInfo;
    const std::shared_ptr<TokenProvider> m_tokenProvider;
    QNetworkAccessManager* const m_network;
    std::optional<QString> m_workspaceId;
    AuthEventHandler m_authEventHandler;
    std::optional<QString> m_lastReportedSessionDigest;
    RequestLogSink m_logSink;
};

} // namespace orvane
