/*
 * Supplies bearer tokens from a credential record kept both in memory and in the keyring.
 * credentials() loads the record on first use and then answers from m_cached, while store() writes
 * the keyring before it replaces that copy. accessToken() returns the stored token while it is
 * valid and otherwise joins or starts the refresh in m_refreshFlight. performRefresh() posts the
 * refresh token, decodes the answer and hands it to saveRefreshed(), which sets m_saveOwed when
 * the keyring refuses. These are coroutines: the record can change at a co_await, so it is read
 * again after a request before being written.
 */
#include "agent/oauth/MCPOAuthClient.h"

#include "agent/core/AgentLog.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>
#include <cmath>
#include <QTimeZone>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

MCPOAuthClient::MCPOAuthClient(ServerEnvironment environment, std::shared_ptr<AgentCredentialStorage> storage,
                               std::shared_ptr<LoopbackListening> listener,
                               std::shared_ptr<AgentBrowserOpener> browser, QNetworkAccessManager* urlSession,
                               std::optional<ClientInfo> clientInfo, AgentClock clock, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_storage(std::move(storage))
    , m_listener(std::move(listener))
    , m_browser(std::move(browser))
    , m_http(urlSession, clientInfo ? std::optional<QString>(clientInfo->userAgent()) : std::nullopt)
    , m_clock(std::move(clock)) {}

// Signals work that still runs to stop. A flight is shared with the coroutine that settles it and
// so can outlive this object; settleFlight holds the client through a QPointer and leaves the slot
// alone once it is gone.
MCPOAuthClient::~MCPOAuthClient() {
    for (CancellationSource* source : {m_refreshFlight ? &m_refreshFlight->cancel : nullptr,
                                       m_authorizeFlight ? &m_authorizeFlight->cancel : nullptr,
                                       m_registrationFlight ? &m_registrationFlight->cancel : nullptr}) {
        if (source)
            source->cancel();
    }
}

QUrl MCPOAuthClient::mcpEndpoint() const {
    return appendingPathComponents(m_environment.baseURL, u"mcp"_s);
}

// ---- credentials ---------------------------------------------------------------------------

QCoro::Task<MCPAgentCredentials> MCPOAuthClient::credentials() {
    if (m_cached) {
        MCPAgentCredentials cached = *m_cached;
        co_return cached;
    }
    std::optional<MCPAgentCredentials> loaded = co_await m_storage->load(m_environment.id);
    // Several callers can pass the first check and load at the same time. What is in m_cached by
    // now may already have been changed by a store(), so it wins over the copy just loaded.
    if (m_cached) { // another caller read it meanwhile
        MCPAgentCredentials cached = *m_cached;
        co_return cached;
    }
    MCPAgentCredentials record =
        loaded ? *loaded : MCPAgentCredentials{m_environment.id, std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt,     std::nullopt, std::nullopt};
    // The empty record is cached as well, so an environment with nothing stored does not ask the
    // keyring again.
    m_cached = record;
    co_return record;
}

QCoro::Task<void> MCPOAuthClient::store(MCPAgentCredentials record) {
    // Handed out only once the keyring has it: a write it refuses leaves the record as it was,
    // and one under way leaves callers on the record the keyring still holds.
    co_await m_storage->save(record, m_environment.id);
    m_cached = std::move(record);
    // The record is written whole, so tokens the keyring refused earlier are now either saved with
    // it or no longer part of it.
    m_saveOwed = false;
}

QCoro::Task<void> MCPOAuthClient::forgetTokens() {
    // The slot is emptied before the cancel, so a later caller cannot join a flight that is
    // ending, and settleFlight, which compares the slot with its own flight, will not clear a
    // newer one.
    if (auto flight = std::exchange(m_refreshFlight, nullptr))
        flight->cancel.cancel();
    MCPAgentCredentials record = co_await credentials();
    record.tokens.reset();
    record.connectedAt.reset();
    record.workspace.reset();
    co_await store(std::move(record));
}

QCoro::Task<void> MCPOAuthClient::resetRegistration() {
    if (auto flight = std::exchange(m_refreshFlight, nullptr))
        flight->cancel.cancel();
    std::optional<MCPOAuthEndpoints> kept;
    // A record that cannot be read must not block the reset: the fresh one is then written without
    // endpoints, and endpoints() discovers them again when they are next needed.
    try {
        MCPAgentCredentials record = co_await credentials();
        kept = record.endpoints;
    } catch (const std::exception&) {
        // an unreadable record keeps nothing
    }
    MCPAgentCredentials fresh{m_environment.id, kept,         std::nullopt, std::nullopt,
                              std::nullopt,     std::nullopt, std::nullopt};
    co_await store(std::move(fresh));
}

QCoro::Task<void> MCPOAuthClient::recordWorkspace(QString id, std::optional<QString> name) {
    MCPAgentCredentials record = co_await credentials();
    // A workspace belongs to a sign-in; if the tokens were dropped before this answer came, there
    // is nothing to attach it to.
    if (!record.tokens)
        co_return;
    // Saves a keyring write when nothing changed. The same id with a new name, or with a name
    // where there was none, still counts as a change.
    if (record.workspace && record.workspace->id == id && record.workspace->name == name)
        co_return;
    record.workspace = AgentWorkspace{std::move(id), std::move(name)};
    co_await store(std::move(record));
}

void MCPOAuthClient::cancelAuthorization() {
    if (m_authorizeFlight)
        m_authorizeFlight->cancel.cancel();
}

// ---- tokens ------------------------------------------------------------------------------------

QCoro::Task<QString> MCPOAuthClient::accessToken(CancellationToken cancel) {
    if (cancel.isCancelled())
        throw MCPOAuthError::cancelled();
    MCPAgentCredentials record = co_await credentials();
    if (!record.tokens)
        throw MCPOAuthError::notConnected();
    // When both save attempts fail this throws, so neither the token nor a refresh below is
    // reached, and the next call starts with the save again.
    if (m_saveOwed) {
        // Tokens that exist only in memory are not handed out until the keyring has them.
        co_await saveRefreshed(record);
    }
    if (record.tokens->isValid(m_clock.now(), record.tokens->refreshLeeway())) {
        QString token = record.tokens->accessToken;
        co_return token;
    }
    MCPOAuthTokens tokens = co_await refreshTokens(cancel);
    co_return tokens.accessToken;
}

QCoro::Task<QString> MCPOAuthClient::refreshAccessToken(QString refusedToken, CancellationToken cancel) {
    if (cancel.isCancelled())
        throw MCPOAuthError::cancelled();
    MCPAgentCredentials record = co_await credentials();
    // Two requests may both be refused with token A. The first refreshes and stores B; the second
    // arrives here still naming A, finds B valid and takes it, which spares another rotation of
    // the refresh token.
    if (record.tokens && record.tokens->accessToken != refusedToken &&
        record.tokens->isValid(m_clock.now(), record.tokens->refreshLeeway())) {
        QString token = record.tokens->accessToken;
        co_return token;
    }
    MCPOAuthTokens tokens = co_await refreshTokens(cancel);
    co_return tokens.accessToken;
}

QCoro::Task<MCPOAuthTokens> MCPOAuthClient::refreshTokens(CancellationToken cancel) {
    // The server rotates the refresh token once it has the request: the client (and with it its
    // storage) stays until the answer is saved, even when its owner lets go of it meanwhile.
    const std::shared_ptr<MCPOAuthClient> self = weak_from_this().lock();
    std::shared_ptr<Flight<MCPOAuthTokens>> flight = m_refreshFlight;
    // The slot is filled before the work starts, because a task runs at once up to its first
    // suspension: work that ended there would otherwise leave a settled flight in the slot. The
    // work gets the flight's own token, not the caller's, so one caller's cancel ends only that
    // caller's wait in awaitLeaving.
    if (!flight) {
        flight = std::make_shared<Flight<MCPOAuthTokens>>();
        m_refreshFlight = flight;
        settleFlight(QPointer<MCPOAuthClient>(this), &MCPOAuthClient::m_refreshFlight, flight,
                     performRefresh(flight->cancel.token()));
    }
    MCPOAuthTokens tokens = co_await awaitLeaving(flight->outcome, cancel);
    co_return tokens;
}

QCoro::Task<void> MCPOAuthClient::saveRefreshed(MCPAgentCredentials record) {
    // A rotated refresh token that never reaches the keyring would be lost at the next start
    // (and the server then refuses the old one), so a failed save is tried once more, and
    // then reported rather than passed over; the record stays in memory, owed to the keyring,
    // and nothing of it is handed out until it is saved.
    QString failure;
    // The record is passed as a copy because a second attempt may need it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            co_await m_storage->save(record, m_environment.id);
            m_cached = record;
            m_saveOwed = false;
            co_return;
        } catch (const MCPOAuthError& error) {
            failure = error.kind() == MCPOAuthError::Kind::storage ? error.text() : error.message();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        qCWarning(AgentLog::oauth()).noquote()
            << QStringLiteral("Refreshed tokens could not be written to the keyring: %1").arg(failure);
    }
    // Memory takes the new tokens even though the save failed, since the refresh token they
    // replace may no longer be accepted by the server.
    m_cached = std::move(record);
    m_saveOwed = true;
    throw MCPOAuthError::storage(failure);
}

QCoro::Task<MCPOAuthTokens> MCPOAuthClient::performRefresh(CancellationToken cancel) {
    const std::shared_ptr<MCPOAuthClient> self = weak_from_this().lock();
    const MCPAgentCredentials record = co_await credentials();
    // Without a registration or a refresh token no request can succeed, so the person is asked to
    // sign in again without contacting the server.
    if (!record.registration || !record.tokens || !record.tokens->refreshToken ||
        record.tokens->refreshToken->isEmpty())
        throw MCPOAuthError::reconsentRequired();
    const MCPOAuthEndpoints endpoints = co_await this->endpoints(cancel);
    OAuthHTTP::FormFields fields{{u"grant_type"_s, u"refresh_token"_s},
                                 {u"client_id"_s, record.registration->clientId},
                                 {u"refresh_token"_s, *record.tokens->refreshToken}};
    const OAuthHTTP::Answer answer = co_await m_http.postForm(endpoints.token, std::move(fields), cancel);
    const int status = answer.response.status;
    if (status < 200 || status > 299) {
        const OAuthHTTP::ErrorAnswer refusal = OAuthHTTP::errorMessage(answer.body);
        if (refusal.code == u"invalid_grant"_s) {
            qCInfo(AgentLog::oauth()) << "Refresh refused (invalid_grant); re-consent needed";
            try {
                // forgetTokens() takes this very flight out of the slot and cancels its token. The
                // waiting callers still get the error thrown below, because settleFlight settles
                // the outcome with whatever this coroutine throws.
                co_await forgetTokens();
            } catch (const std::exception&) {
                // the refusal is what the caller needs to know
            }
            throw MCPOAuthError::reconsentRequired();
        }
        if (refusal.code == u"invalid_client"_s) {
            qCInfo(AgentLog::oauth()) << "Refresh refused (invalid_client); the registration is gone";
            try {
                // Drops the registration along with the tokens, so the next ensureRegistration()
                // registers anew; the known endpoints are kept.
                co_await resetRegistration();
            } catch (const std::exception&) {
                // as above
            }
            throw MCPOAuthError::registrationReset();
        }
        // Other refusals leave the record untouched. After a 503, say, the same refresh token can
        // be tried again, with the Retry-After value passed on to the caller.
        throw MCPOAuthError::tokenExchangeFailed(
            status, refusal.message, parseRetryAfterHeader(answer.response.header("Retry-After")));
    }
    const MCPOAuthTokens tokens = decodeTokens(answer.body, record.tokens);
    // Read again because the request took time: a workspace recorded meanwhile would be lost if
    // the copy from before the request were written back. Only the tokens are replaced.
    MCPAgentCredentials updated = co_await credentials();
    updated.tokens = tokens;
    // If the keyring refuses twice, this throws and the refresh counts as failed for its callers,
    // although the new tokens are already in memory.
    co_await saveRefreshed(std::move(updated));
    co_return tokens;
}

MCPOAuthTokens MCPOAuthClient::decodeTokens(const QByteArray& body,
                                            const std::optional<MCPOAuthTokens>& previous) const {
    std::optional<OAuthTokenResponse> answer;
    try {
        answer = OrvaneCoding::decode<OAuthTokenResponse>(body);
    } catch (const DecodingError&) {
        // reported below
    }
    if (!answer || answer->access_token.isEmpty())
        throw MCPOAuthError::tokenExchangeFailed(200, QStringLiteral("The token answer could not be read."),
                                                 std::nullopt);
    // Rounded down to the whole second: 1700000000987 ms becomes 1700000000 s.
    const QDateTime issuedAt = QDateTime::fromSecsSinceEpoch(
        static_cast<qint64>(std::floor(static_cast<double>(m_clock.now().toMSecsSinceEpoch()) / 1000.0)),
        QTimeZone::utc());
    QList<QString> scopes;
    // An answer may leave out the scope when it is unchanged, so the previous list is kept; with
    // no earlier tokens, the full configured list is assumed.
    if (answer->scope)
        scopes = answer->scope->split(u' ', Qt::SkipEmptyParts);
    else if (previous)
        scopes = previous->scopes;
    else
        scopes = MCPOAuthConfiguration::allScopes();
    std::optional<QString> refreshToken = answer->refresh_token;
    // A server that does not rotate sends no new refresh token. Without this line the old one
    // would be lost and the next refresh would demand a new sign-in.
    if (!refreshToken && previous)
        refreshToken = previous->refreshToken;
    // Held to one year at most: a longer one would not survive the keyring's date format. One
    // that is not positive is taken as a short fixed lifetime.
    constexpr double longestLifetime = 365.0 * 24 * 3600;
    // A missing lifetime counts as 3600 s, and 100000000 s is cut to 31536000 s. As both the
    // default and the limit are positive, the branch below is entered only when the server sent a
    // value, so reading expires_in there is valid.
    double lifetime = std::min(answer->expires_in.value_or(3600.0), longestLifetime);
    if (lifetime <= 0) {
        qCInfo(AgentLog::oauth()).noquote()
            << QStringLiteral("The token answer gave a lifetime of %1 s; taken as %2 s")
                   .arg(*answer->expires_in)
                   .arg(MCPOAuthConfiguration::shortestLifetime);
        lifetime = MCPOAuthConfiguration::shortestLifetime;
    }
    return MCPOAuthTokens{answer->access_token,
                          refreshToken,
                          issuedAt.addMSecs(static_cast<qint64>(std::llround(lifetime * 1000.0))),
                          scopes,
                          issuedAt,
                          previous ? previous->requestedScopes : std::nullopt};
}

// Runs the refresh against a timer and returns whichever result comes first. An unreadable record
// or a missing refresh token gives false at once, with no request.
QCoro::Task<bool> MCPOAuthClient::refreshWithin(std::chrono::milliseconds limit) {
    std::optional<MCPAgentCredentials> record;
    try {
        record = co_await credentials();
    } catch (const std::exception&) {
        co_return false;
    }
    if (!record->tokens || !record->tokens->refreshToken || record->tokens->refreshToken->isEmpty())
        co_return false;
    SharedOutcome<bool> first;
    auto timerStop = std::make_shared<CancellationSource>();
    // Static functions with parameters by value: each coroutine frame holds its own copies, so the
    // refresh can run on after refreshWithin() has returned and its locals are gone.
    struct Race {
        static QCoro::Task<void> refresh(QPointer<MCPOAuthClient> client, SharedOutcome<bool> first,
                                         std::shared_ptr<CancellationSource> timerStop) {
            bool refreshed = false;
            try {
                if (!client)
                    throw MCPOAuthError::cancelled();
                // No cancel token is passed, so running out of time does not stop the refresh; its
                // tokens are still saved.
                co_await client->refreshTokens();
                refreshed = true;
            } catch (...) {
                refreshed = false;
            }
            // The result must be set before the timer is stopped. Stopping wakes the timer, which
            // sets false on the same outcome, and a successful refresh would then be reported as
            // failed.
            first.setValue(refreshed);
            timerStop->cancel();
        }
        static QCoro::Task<void> timer(AgentClock clock, std::chrono::milliseconds limit,
                                       SharedOutcome<bool> first, CancellationToken stop) {
            try {
                co_await clock.sleep(limit, stop);
            } catch (...) {
                // stopped, or the sleep failed: the answer is false all the same
            }
            first.setValue(false);
        }
    };
    Race::refresh(QPointer<MCPOAuthClient>(this), first, timerStop);
    Race::timer(m_clock, limit, first, timerStop->token());
    const bool answer = co_await first;
    co_return answer;
}

} // namespace orvane
