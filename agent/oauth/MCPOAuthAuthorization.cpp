// The browser sign-in of MCPOAuthClient: consent page, loopback redirect, code exchange.

#include "agent/core/AgentLog.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "agent/oauth/MCPOAuthClient.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/auth/MobileHandoff.h"

#include <QUrlQuery>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// The query names the consent URL always sets itself.
const QList<QString>& authorizationQueryNames() {
    static const QList<QString> names{u"client_id"_s,
                                      u"redirect_uri"_s,
                                      u"response_type"_s,
                                      u"code_challenge"_s,
                                      u"code_challenge_method"_s,
                                      u"scope"_s,
                                      u"state"_s,
                                      u"resource"_s};
    return names;
}

} // namespace

QUrl MCPOAuthClient::authorizationURL(const MCPOAuthEndpoints& endpoints, const QString& clientId,
                                      const QString& redirectURI, const QString& challenge,
                                      const QString& state) {
    QUrl url = endpoints.authorization;
    OAuthHTTP::FormFields items;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (!authorizationQueryNames().contains(name))
            items.append({name, value});
    }
    items.append({u"client_id"_s, clientId});
    items.append({u"redirect_uri"_s, redirectURI});
    items.append({u"response_type"_s, u"code"_s});
    items.append({u"code_challenge"_s, challenge});
    items.append({u"code_challenge_method"_s, u"S256"_s});
    items.append({u"scope"_s, MCPOAuthConfiguration::requestedScopes(endpoints.scopesSupported).join(u' ')});
    items.append({u"state"_s, state});
    if (endpoints.resource && !endpoints.resource->isEmpty())
        items.append({u"resource"_s, *endpoints.resource});
    url.setQuery(OAuthHTTP::formEncode(items), QUrl::StrictMode);
    if (!url.isValid())
        return endpoints.authorization;
    return url;
}

QCoro::Task<MCPAgentCredentials> MCPOAuthClient::authorize(CancellationToken cancel) {
    if (m_authorizeFlight && !m_authorizeFlight->cancel.isCancelled()) {
        // A second Connect joins the sign-in and brings its page back to the front, on a start
        // address of its own whose page has a state of its own: the first page may never have
        // shown, and whichever the person answers first finishes the sign-in.
        std::shared_ptr<Flight<MCPAgentCredentials>> joined = m_authorizeFlight;
        if (m_pendingConsent) {
            const QString state = MobileHandoff::makeState();
            const QUrl page =
                authorizationURL(m_pendingConsent->endpoints, m_pendingConsent->clientId,
                                 m_pendingConsent->redirectURI, m_pendingConsent->challenge, state);
            const QUrl start = m_listener->startAddress(page, state);
            if (start.isValid()) {
                const bool opened = co_await m_browser->open(start);
                if (!opened)
                    m_listener->withdrawStartAddress(start);
            }
        }
        MCPAgentCredentials record = co_await awaitLeaving(joined->outcome, cancel);
        co_return record;
    }
    auto flight = std::make_shared<Flight<MCPAgentCredentials>>();
    m_authorizeFlight = flight;
    m_signInNotice.reset();
    settle(flight->outcome, runAuthorization(true, flight->cancel.token()));
    const QMetaObject::Connection onCancel = cancel.onCancelled(this, [flight] { flight->cancel.cancel(); });
    std::exception_ptr failure;
    std::optional<MCPAgentCredentials> record;
    try {
        record = co_await flight->outcome;
    } catch (...) {
        failure = std::current_exception();
    }
    QObject::disconnect(onCancel);
    if (m_authorizeFlight == flight) {
        m_authorizeFlight.reset();
        m_pendingAuthorizationURL.reset();
        m_pendingConsent.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
    MCPAgentCredentials result = *record;
    co_return result;
}

QCoro::Task<MCPAgentCredentials> MCPOAuthClient::runAuthorization(bool retryAllowed,
                                                                  CancellationToken cancel) {
    bool hadEndpoints = false;
    try {
        const MCPAgentCredentials before = co_await credentials();
        hadEndpoints = before.endpoints.has_value();
    } catch (const std::exception&) {
        hadEndpoints = false;
    }
    MCPOAuthEndpoints endpoints = co_await this->endpoints(cancel);
    if (hadEndpoints)
        endpoints = co_await refreshScopes(endpoints, cancel);
    const MCPClientRegistration registration = co_await ensureRegistration(cancel);
    if (cancel.isCancelled())
        throw MCPOAuthError::cancelled();

    const QString verifier = MobileHandoff::makeCodeVerifier();
    const QString state = MobileHandoff::makeState();
    const quint16 port = m_listener->start(MCPOAuthConfiguration::loopbackPorts());
    const QString redirectURI = MCPOAuthConfiguration::redirectURI(port);
    const QString challenge = MobileHandoff::codeChallenge(verifier);
    const QUrl page = authorizationURL(endpoints, registration.clientId, redirectURI, challenge, state);
    m_pendingAuthorizationURL = page;
    m_pendingConsent = PendingConsent{endpoints, registration.clientId, redirectURI, challenge};

    // The browser is started with a one-time address on the listener, not the consent page:
    // a command line is readable by every user of the computer, and the page carries the state.
    const QUrl start = m_listener->startAddress(page, state);
    const bool opened = co_await m_browser->open(start);
    if (!opened) {
        m_listener->stop();
        throw MCPOAuthError::browserUnavailable();
    }

    std::optional<LoopbackCallback> callback;
    std::optional<MCPOAuthError> waitFailure;
    std::exception_ptr otherFailure;
    try {
        callback = co_await m_listener->waitForCallback(
            MCPOAuthConfiguration::callbackPath, state,
            std::chrono::seconds(MCPOAuthConfiguration::authorizationTimeoutSeconds), cancel);
    } catch (const MCPOAuthError& error) {
        waitFailure = error;
    } catch (...) {
        otherFailure = std::current_exception();
    }
    // After the redirect the listener goes on answering the start address (see below), and
    // stops however this sign-in ends, after answering its late tabs with how it ended.
    struct Stops {
        LoopbackListening* listener;
        bool connected = false;
        ~Stops() { listener->finishSignIn(connected); }
    } stops{m_listener.get()};
    if (otherFailure)
        std::rethrow_exception(otherFailure);
    if (waitFailure) {
        if (waitFailure->kind() == MCPOAuthError::Kind::authorizationTimedOut) {
            bool suspect = false;
            try {
                const MCPAgentCredentials now = co_await credentials();
                suspect = now.registrationSuspect.value_or(false);
            } catch (const std::exception&) {
                suspect = false;
            }
            if (suspect) {
                try {
                    co_await resetRegistration();
                } catch (const std::exception&) {
                    // the reset is reported all the same
                }
                throw MCPOAuthError::registrationReset();
            }
        }
        throw *waitFailure;
    }

    if (callback->error) {
        if (*callback->error == "invalid_client"_L1) {
            try {
                co_await resetRegistration();
            } catch (const std::exception&) {
                // as above
            }
            if (!retryAllowed)
                throw MCPOAuthError::registrationReset();
            MCPAgentCredentials retried = co_await runAuthorization(false, cancel);
            stops.connected = true; // the retry's own sign-in on the same listener did
            co_return retried;
        }
        throw MCPOAuthError::authorizationDenied(*callback->error, callback->errorDescription);
    }
    if (!callback->code || callback->code->isEmpty())
        throw MCPOAuthError::authorizationDenied(u"invalid_request"_s,
                                                 u"The consent page returned no code."_s);

    OAuthHTTP::FormFields fields{{u"grant_type"_s, u"authorization_code"_s},
                                 {u"client_id"_s, registration.clientId},
                                 {u"redirect_uri"_s, redirectURI},
                                 {u"code"_s, *callback->code},
                                 {u"code_verifier"_s, verifier}};
    const OAuthHTTP::Answer answer = co_await m_http.postForm(endpoints.token, std::move(fields), cancel);
    const int status = answer.response.status;
    if (status < 200 || status > 299) {
        const OAuthHTTP::ErrorAnswer refusal = OAuthHTTP::errorMessage(answer.body);
        if (refusal.code == u"invalid_client"_s) {
            try {
                co_await resetRegistration();
            } catch (const std::exception&) {
                // as above
            }
            throw MCPOAuthError::registrationReset();
        }
        throw MCPOAuthError::tokenExchangeFailed(
            status, refusal.message, parseRetryAfterHeader(answer.response.header("Retry-After")));
    }
    MCPOAuthTokens tokens = decodeTokens(answer.body, std::nullopt);
    tokens.requestedScopes = MCPOAuthConfiguration::requestedScopes(endpoints.scopesSupported);

    MCPAgentCredentials record = co_await credentials();
    record.tokens = tokens;
    record.connectedAt = m_clock.now();
    record.registrationSuspect.reset();
    // A program that read a start address off the browser's command line and used it first
    // makes the person's browser the second to come to it: a second use, or another user's,
    // while the code was exchanged drops the tokens, and the person is told.
    m_listener->checkStartAddresses();
    co_await store(record);
    stops.connected = true;
    if (m_listener->otherUserAskedSinceCheck())
        m_signInNotice = NWLoopbackListener::startAddressForeignAfterCheck();
    qCInfo(AgentLog::oauth()).noquote()
        << QStringLiteral("Local agent connected to %1").arg(m_environment.id);
    co_return record;
}

} // namespace orvane
