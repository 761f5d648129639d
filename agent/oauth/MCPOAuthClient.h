#pragma once

// The agent's OAuth client of the service's MCP endpoint, one per server environment: it
// discovers the endpoints, registers itself, signs in through the browser, keeps the
// credentials in the keyring and hands the MCP client its bearer tokens.

#include "agent/core/AgentClock.h"
#include "agent/mcp/MCPTokenSource.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthError.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/oauth/NWLoopbackListener.h"
#include "agent/oauth/OAuthHTTP.h"
#include "api/core/ClientInfo.h"
#include "api/core/ServerEnvironment.h"
#include "api/core/SharedOutcome.h"

#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <utility>

class QNetworkAccessManager;

namespace orvane {

// Held by a shared pointer in the application, so that a refresh under way keeps it alive.
class MCPOAuthClient : public QObject,
                       public MCPTokenSource,
                       public std::enable_shared_from_this<MCPOAuthClient> {
    Q_OBJECT
public:
    MCPOAuthClient(ServerEnvironment environment, std::shared_ptr<AgentCredentialStorage> storage,
                   std::shared_ptr<LoopbackListening> listener, std::shared_ptr<AgentBrowserOpener> browser,
                   QNetworkAccessManager* urlSession, std::optional<ClientInfo> clientInfo, AgentClock clock,
                   QObject* parent = nullptr);
    ~MCPOAuthClient() override;

    const ServerEnvironment& environment() const { return m_environment; }
    const std::shared_ptr<LoopbackListening>& listener() const { return m_listener; }
    // The MCP endpoint: the base address with "mcp" appended.
    QUrl mcpEndpoint() const;

    // ---- credentials ----
    // The stored record, or an empty one for this environment (not written).
    QCoro::Task<MCPAgentCredentials> credentials();
    // Drops tokens, connection time and workspace; keeps endpoints and registration.
    QCoro::Task<void> forgetTokens();
    // Keeps only the endpoints (when the record could be read).
    QCoro::Task<void> resetRegistration();
    QCoro::Task<void> recordWorkspace(QString id, std::optional<QString> name);
    void cancelAuthorization();

    // ---- tokens ----
    QCoro::Task<QString> accessToken(CancellationToken cancel = {}) override;
    QCoro::Task<QString> refreshAccessToken(QString refusedToken, CancellationToken cancel = {}) override;
    // Whether a refresh succeeds within `limit`; the refresh goes on after a late answer.
    QCoro::Task<bool> refreshWithin(std::chrono::milliseconds limit);
    // One refresh at a time, shared by every caller that arrives while it runs.
    // A caller that cancels leaves; the refresh goes on for the others and ends by its deadline.
    QCoro::Task<MCPOAuthTokens> refreshTokens(CancellationToken cancel = {});
    MCPOAuthTokens decodeTokens(const QByteArray& body, const std::optional<MCPOAuthTokens>& previous) const;

    // ---- discovery and registration ----
    QCoro::Task<MCPOAuthEndpoints> endpoints(CancellationToken cancel = {});
    // The endpoints with the server's current list of scopes; never fails. Cancelled, it gives
    // back what it has at once.
    QCoro::Task<MCPOAuthEndpoints> refreshScopes(MCPOAuthEndpoints endpoints, CancellationToken cancel = {});
    QCoro::Task<void> refreshStoredScopes(CancellationToken cancel = {});
    QCoro::Task<std::optional<MCPProtectedResourceMetadata>>
    fetchProtectedResource(QUrl url, CancellationToken cancel = {});
    // One registration at a time, shared by every caller that arrives while it runs.
    QCoro::Task<MCPClientRegistration> ensureRegistration(CancellationToken cancel = {});
    static QList<QUrl> authorizationServerMetadataURLs(const QUrl& issuer);

    // ---- browser authorization ----
    // Joins a sign-in that runs (and brings its page back to the front) or starts one;
    // cancelling the starting caller's token cancels the sign-in for everyone.
    QCoro::Task<MCPAgentCredentials> authorize(CancellationToken cancel = {});
    static QUrl authorizationURL(const MCPOAuthEndpoints& endpoints, const QString& clientId,
                                 const QString& redirectURI, const QString& challenge, const QString& state);
    const std::optional<QUrl>& pendingAuthorizationURL() const { return m_pendingAuthorizationURL; }
    // What the person should know of the last sign-in that connected (another user's program
    // asked for its link once it was checked); taken once.
    std::optional<QString> takeSignInNotice() { return std::exchange(m_signInNotice, std::nullopt); }

private:
    template <class T>
    struct Flight {
        SharedOutcome<T> outcome;
        CancellationSource cancel;
    };
    // Runs `work` to its end and settles `outcome` with what it gave.
    template <class T>
    static QCoro::Task<void> settle(SharedOutcome<T> outcome, QCoro::Task<T> work) {
        std::exception_ptr failure;
        std::optional<T> value;
        try {
            value = co_await std::move(work);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            outcome.setError(failure);
        else
            outcome.setValue(std::move(*value));
    }

    // Runs a flight's work to its end, clears the flight from `slot` and then settles it: a
    // caller that left does not leave a settled flight behind for the next to join.
    template <class T>
    static QCoro::Task<void> settleFlight(QPointer<MCPOAuthClient> client,
                                          std::shared_ptr<Flight<T>> MCPOAuthClient::*slot,
                                          std::shared_ptr<Flight<T>> flight, QCoro::Task<T> work) {
        std::exception_ptr failure;
        std::optional<T> value;
        try {
            value = co_await std::move(work);
        } catch (...) {
            failure = std::current_exception();
        }
        if (client && ((*client).*slot) == flight)
            ((*client).*slot).reset();
        if (failure)
            flight->outcome.setError(failure);
        else
            flight->outcome.setValue(std::move(*value));
    }
    // One caller's wait for a shared outcome: its cancel ends the wait as cancelled, and the
    // work behind the outcome goes on for the others.
    template <class T>
    QCoro::Task<T> awaitLeaving(SharedOutcome<T> outcome, CancellationToken cancel) {
        if (cancel.isCancelled())
            throw MCPOAuthError::cancelled();
        if (outcome.isSettled()) {
            T settled = co_await outcome;
            co_return settled;
        }
        SharedOutcome<T> mine;
        forward(outcome, mine);
        const QMetaObject::Connection hook = cancel.onCancelled(
            this, [mine]() mutable { mine.setError(std::make_exception_ptr(MCPOAuthError::cancelled())); });
        std::exception_ptr failure;
        std::optional<T> value;
        try {
            value = co_await mine;
        } catch (...) {
            failure = std::current_exception();
        }
        QObject::disconnect(hook);
        if (failure)
            std::rethrow_exception(failure);
        T result = std::move(*value);
        co_return result;
    }
    template <class T>
    static QCoro::Task<void> forward(SharedOutcome<T> from, SharedOutcome<T> to) {
        std::exception_ptr failure;
        std::optional<T> value;
        try {
            value = co_await from;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            to.setError(failure);
        else
            to.setValue(std::move(*value));
    }

    QCoro::Task<void> store(MCPAgentCredentials record);
    QCoro::Task<void> saveRefreshed(MCPAgentCredentials record);
    QCoro::Task<MCPOAuthTokens> performRefresh(CancellationToken cancel);
    QCoro::Task<MCPClientRegistration> registerClient(CancellationToken cancel);
    QCoro::Task<MCPAgentCredentials> runAuthorization(bool retryAllowed, CancellationToken cancel);
    QCoro::Task<std::optional<MCPAuthorizationServerMetadata>> metadataAt(QUrl url,
                                                                          CancellationToken cancel = {});
    bool loopbackEnvironment() const;

    ServerEnvironment m_environment;
    std::shared_ptr<AgentCredentialStorage> m_storage;
    std::shared_ptr<LoopbackListening> m_listener;
    std::shared_ptr<AgentBrowserOpener> m_browser;
    OAuthHTTP m_http;
    AgentClock m_clock;
    std::optional<MCPAgentCredentials> m_cached;
    // Refreshed tokens that the keyring refused: kept in `m_cached` and saved again before use.
    bool m_saveOwed = false;
    std::shared_ptr<Flight<MCPOAuthTokens>> m_refreshFlight;
    std::shared_ptr<Flight<MCPAgentCredentials>> m_authorizeFlight;
    std::optional<QUrl> m_pendingAuthorizationURL;
    std::optional<QString> m_signInNotice;
    // What the consent pages of the running sign-in share; each page has a state of its own.
    struct PendingConsent {
        MCPOAuthEndpoints endpoints;
        QString clientId;
        QString redirectURI;
        QString challenge;
    };
    std::optional<PendingConsent> m_pendingConsent;
    std::shared_ptr<Flight<MCPClientRegistration>> m_registrationFlight;
};

} // namespace orvane
