// Discovery of the sign-in's endpoints and the client registration of MCPOAuthClient.

#include "agent/core/AgentLog.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "agent/oauth/MCPOAuthClient.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// An address as compared with another: scheme and authority without case (RFC 3986), the rest
// as written, a final "/" dropped.
QString comparableAddress(QString text) {
    if (text.endsWith(u'/'))
        text.chop(1);
    // Text without a scheme separator has no authority to find, so it is compared as written.
    const qsizetype schemeEnd = text.indexOf("://"_L1);
    if (schemeEnd < 0)
        return text;
    qsizetype authorityEnd = text.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = text.indexOf(stop, schemeEnd + 3);
        if (at >= 0)
            authorityEnd = std::min(authorityEnd, at);
    }
    return text.left(authorityEnd).toLower() + text.mid(authorityEnd);
}

} // namespace

// Separates two kinds of bad address. A missing or malformed one, or one with another scheme,
// gives nullopt, and the caller puts its default in place; a plain http one that is not allowed
// throws, so it ends the discovery instead of being quietly replaced.
std::optional<QUrl> MCPDiscoveryCheck::address(const std::optional<QString>& text) const {
    if (!text)
        return std::nullopt;
    // Read as it will read back from the keyring.
    const QUrl url = storedAddress(QUrl(*text, QUrl::StrictMode));
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http"_L1 && scheme != "https"_L1))
        return std::nullopt;
    // Plain http only for a local service, and only to a loopback address.
    if (scheme == "http"_L1 && (!loopback || !ServerEnvironment::isLoopbackHost(url.host())))
        throw MCPOAuthError::discoveryFailed(
            QStringLiteral("the address %1 is not secure (https is required).").arg(*text));
    return url;
}

// The endpoints in the metadata are used for the sign-in, so the document must name the issuer
// that was asked. Otherwise a document describing another server could decide where codes and
// tokens are sent. Case in scheme and host and one final slash are overlooked; a different path is
// not.
void MCPDiscoveryCheck::requireIssuer(const MCPAuthorizationServerMetadata& metadata,
                                      const QUrl& issuer) const {
    const QString asked = issuer.toString(QUrl::FullyEncoded);
    if (!metadata.issuer)
        throw MCPOAuthError::discoveryFailed(
            QStringLiteral("the metadata of %1 does not name its issuer.").arg(asked));
    if (comparableAddress(*metadata.issuer) != comparableAddress(asked))
        throw MCPOAuthError::discoveryFailed(
            QStringLiteral("the authorization server calls itself %1, not %2.").arg(*metadata.issuer, asked));
}

// The same comparison for the protected resource: the document must describe this MCP endpoint,
// because its list of authorization servers decides who is asked next.
void MCPDiscoveryCheck::requireResource(const MCPProtectedResourceMetadata& document,
                                        const QUrl& endpoint) const {
    const QString expected = endpoint.toString(QUrl::FullyEncoded);
    if (!document.resource)
        throw MCPOAuthError::discoveryFailed(
            QStringLiteral("the protected-resource document does not name %1.").arg(expected));
    if (comparableAddress(*document.resource) != comparableAddress(expected))
        throw MCPOAuthError::discoveryFailed(
            QStringLiteral("the protected resource is %1, not %2.").arg(*document.resource, expected));
}

// Decides whether MCPDiscoveryCheck lets plain http through at all; it depends on the configured
// base address and not on anything a server answers.
bool MCPOAuthClient::loopbackEnvironment() const {
    return ServerEnvironment::isLoopbackHost(m_environment.baseURL.host());
}

// Gives the candidates in the order they are tried. For an issuer with the path "/tenant" the
// first has the path "/.well-known/oauth-authorization-server/tenant" and the second
// "/tenant/.well-known/oauth-authorization-server". An issuer without a host gives an empty list,
// so no metadata is requested.
QList<QUrl> MCPOAuthClient::authorizationServerMetadataURLs(const QUrl& issuer) {
    if (!issuer.isValid() || issuer.host().isEmpty())
        return {};
    QString path = issuer.path();
    if (path.endsWith(u'/'))
        path.chop(1);
    QList<QUrl> urls;
    QUrl first = issuer;
    first.setQuery(QString());
    first.setPath("/.well-known/oauth-authorization-server"_L1 + path);
    if (first.isValid())
        urls.append(first);
    // With no path there is nothing to place before or after the well-known part, so one candidate
    // is enough.
    if (path.isEmpty())
        return urls;
    QString text = issuer.toString(QUrl::FullyEncoded);
    while (text.startsWith(u'/'))
        text.remove(0, 1);
    while (text.endsWith(u'/'))
        text.chop(1);
    const QUrl second(text + "/.well-known/oauth-authorization-server"_L1, QUrl::StrictMode);
    if (second.isValid())
        urls.append(second);
    return urls;
}

// A refusing status and an unreadable body both count as no document. Only decoding errors are
// caught here; a failure thrown by the request itself reaches the caller.
QCoro::Task<std::optional<MCPProtectedResourceMetadata>>
MCPOAuthClient::fetchProtectedResource(QUrl url, CancellationToken cancel) {
    const OAuthHTTP::Answer answer = co_await m_http.getJSON(std::move(url), std::move(cancel));
    if (answer.response.status < 200 || answer.response.status > 299)
        co_return std::nullopt;
    std::optional<MCPProtectedResourceMetadata> document;
    try {
        document = OrvaneCoding::decode<MCPProtectedResourceMetadata>(answer.body);
    } catch (const DecodingError&) {
        // an unreadable document counts as none
    }
    co_return document;
}

QCoro::Task<std::optional<MCPAuthorizationServerMetadata>>
MCPOAuthClient::metadataAt(QUrl url, CancellationToken cancel) {
    HTTPRequest request = OAuthHTTP::jsonRequest(url);
    const OAuthHTTP::Answer answer = co_await m_http.perform(std::move(request), std::move(cancel));
    // No metadata here is not an error: the caller goes on to the next candidate, as servers
    // differ in which of the two places they answer.
    if (answer.response.status < 200 || answer.response.status > 299)
        co_return std::nullopt;
    std::optional<MCPAuthorizationServerMetadata> metadata;
    try {
        metadata = OrvaneCoding::decode<MCPAuthorizationServerMetadata>(answer.body);
    } catch (const DecodingError&) {
        // the next candidate is tried
    }
    co_return metadata;
}

// Stored endpoints are returned without any request. Otherwise discovery goes from the
// protected-resource document to the issuer it names, then to that issuer's metadata, with
// defaults filling the gaps. Anything that throws on the way leaves the record without endpoints,
// so the next call starts over.
QCoro::Task<MCPOAuthEndpoints> MCPOAuthClient::endpoints(CancellationToken cancel) {
    const MCPAgentCredentials before = co_await credentials();
    if (before.endpoints) {
        MCPOAuthEndpoints stored = *before.endpoints;
        co_return stored;
    }
    const MCPDiscoveryCheck check{loopbackEnvironment()};
    const MCPOAuthEndpoints fallback = MCPOAuthEndpoints::fallback(m_environment.baseURL);
    const std::optional<MCPProtectedResourceMetadata> document = co_await fetchProtectedResource(
        appendingPathComponents(m_environment.baseURL, u".well-known/oauth-protected-resource/mcp"_s),
        cancel);
    // A missing document is accepted, but one that names another resource ends the discovery.
    if (document)
        check.requireResource(*document, mcpEndpoint());

    // The base address serves as issuer unless the document names a usable one. Only the first
    // listed server is considered.
    QUrl issuer = m_environment.baseURL;
    if (document && document->authorization_servers && !document->authorization_servers->isEmpty()) {
        if (const std::optional<QUrl> named = check.address(document->authorization_servers->first()))
            issuer = *named;
    }

    std::optional<MCPAuthorizationServerMetadata> metadata;
    for (const QUrl& candidate : authorizationServerMetadataURLs(issuer)) {
        metadata = co_await metadataAt(candidate, cancel);
        if (metadata)
            break;
    }
    // Checked after the loop, so metadata with the wrong issuer fails the discovery and the
    // remaining candidate is not tried.
    if (metadata)
        check.requireIssuer(*metadata, issuer);

    // The defaults are replaced one by one: metadata that gives only a token endpoint leaves the
    // authorization and registration addresses at their defaults, and no metadata at all leaves
    // all three.
    MCPOAuthEndpoints discovered = fallback;
    discovered.resource = document ? document->resource : std::nullopt;
    if (metadata) {
        discovered.authorization =
            check.address(metadata->authorization_endpoint).value_or(fallback.authorization);
        discovered.token = check.address(metadata->token_endpoint).value_or(fallback.token);
        discovered.registration =
            check.address(metadata->registration_endpoint).value_or(fallback.registration);
        discovered.scopesSupported = metadata->scopes_supported.value_or(QList<QString>());
    }

    // Discovery is not shared as a flight, so two callers can run it side by side. The record is
    // read again to keep what changed during the requests, and the endpoints stored first are
    // returned to both, so that they work with the same addresses.
    MCPAgentCredentials record = co_await credentials();
    if (record.endpoints) { // another discovery finished first
        MCPOAuthEndpoints stored = *record.endpoints;
        co_return stored;
    }
    record.endpoints = discovered;
    co_await store(std::move(record));
    co_return discovered;
}

QCoro::Task<MCPOAuthEndpoints> MCPOAuthClient::refreshScopes(MCPOAuthEndpoints given,
                                                             CancellationToken cancel) {
    const MCPDiscoveryCheck check{loopbackEnvironment()};
    std::optional<MCPProtectedResourceMetadata> document;
    // Nothing may escape from here, so a failed request and a document for another resource both
    // count as no document, and the base address is asked instead.
    try {
        document = co_await fetchProtectedResource(
            appendingPathComponents(m_environment.baseURL, u".well-known/oauth-protected-resource/mcp"_s),
            cancel);
        if (document)
            check.requireResource(*document, mcpEndpoint());
    } catch (const std::exception&) {
        document.reset();
    }
    // A cancel during the request was swallowed by the handler above; without this check the
    // metadata would still be requested.
    if (cancel.isCancelled())
        co_return given;
    QUrl issuer = m_environment.baseURL;
    try {
        if (document && document->authorization_servers && !document->authorization_servers->isEmpty()) {
            if (const std::optional<QUrl> named = check.address(document->authorization_servers->first()))
                issuer = *named;
        }
    } catch (const MCPOAuthError&) {
        co_return given; // an insecure issuer is not asked
    }
    for (const QUrl& candidate : authorizationServerMetadataURLs(issuer)) {
        std::optional<MCPAuthorizationServerMetadata> metadata;
        try {
            metadata = co_await metadataAt(candidate, cancel);
            if (metadata)
                check.requireIssuer(*metadata, issuer);
        } catch (const std::exception&) {
            // The error may come from the cancel, in which case the next candidate must not be
            // tried. Any other error, a wrong issuer included, moves on to it, unlike in
            // endpoints().
            if (cancel.isCancelled())
                co_return given;
            continue;
        }
        if (!metadata)
            continue;
        // The first metadata with the right issuer settles the matter. A missing or empty list
        // does not erase the scopes already known, and an equal one saves a keyring write; the
        // comparison includes the order.
        if (!metadata->scopes_supported || metadata->scopes_supported->isEmpty() ||
            *metadata->scopes_supported == given.scopesSupported)
            co_return given;
        // Only the scopes are taken over. The addresses in this metadata have not been through
        // check.address() and are ignored.
        MCPOAuthEndpoints updated = given;
        updated.scopesSupported = *metadata->scopes_supported;
        try {
            MCPAgentCredentials record = co_await credentials();
            record.endpoints = updated;
            // Unlike store(), this fills memory before the keyring, as a scope list that is lost
            // can be fetched again. m_saveOwed is left as it is, so tokens still owed are saved
            // again by accessToken().
            m_cached = record;
            try {
                co_await m_storage->save(std::move(record), m_environment.id);
            } catch (const std::exception&) {
                // kept in memory; the next save writes it
            }
        } catch (const std::exception&) {
            // unreadable credentials: the caller still gets the new list
        }
        co_return updated;
    }
    co_return given;
}

QCoro::Task<void> MCPOAuthClient::refreshStoredScopes(CancellationToken cancel) {
    std::optional<MCPOAuthEndpoints> stored;
    try {
        MCPAgentCredentials record = co_await credentials();
        stored = record.endpoints;
    } catch (const std::exception&) {
        co_return;
    }
    // With no stored endpoints there is nothing to update; endpoints() fetches the scopes together
    // with the addresses when they are first needed.
    if (stored && !cancel.isCancelled())
        co_await refreshScopes(*stored, std::move(cancel));
}

QCoro::Task<MCPClientRegistration> MCPOAuthClient::ensureRegistration(CancellationToken cancel) {
    const MCPAgentCredentials record = co_await credentials();
    // A registration made for other redirect addresses is not reused, since an authorization
    // server accepts only the addresses registered for the client; a new one takes its place.
    if (record.registration && record.registration->redirectURIs == MCPOAuthConfiguration::redirectURIs()) {
        MCPClientRegistration registration = *record.registration;
        co_return registration;
    }
    std::shared_ptr<Flight<MCPClientRegistration>> flight = m_registrationFlight;
    // Shared so that callers arriving together do not each create a client on the server. As with
    // the refresh, the request runs on the flight's token and a caller that cancels only stops
    // waiting.
    if (!flight) {
        flight = std::make_shared<Flight<MCPClientRegistration>>();
        m_registrationFlight = flight;
        settleFlight(QPointer<MCPOAuthClient>(this), &MCPOAuthClient::m_registrationFlight, flight,
                     registerClient(flight->cancel.token()));
    }
    MCPClientRegistration registration = co_await awaitLeaving(flight->outcome, cancel);
    co_return registration;
}

QCoro::Task<MCPClientRegistration> MCPOAuthClient::registerClient(CancellationToken cancel) {
    const MCPOAuthEndpoints endpoints = co_await this->endpoints(cancel);
    const OAuthHTTP::Answer answer =
        co_await m_http.postJSON(endpoints.registration, OAuthHTTP::registrationBody(), cancel);
    const int status = answer.response.status;
    // Must come before the general check, which would also match 429 and lose the waiting time.
    if (status == 429)
        throw MCPOAuthError::registrationRateLimited(
            parseRetryAfterHeader(answer.response.header("Retry-After")));
    if (status < 200 || status > 299)
        throw MCPOAuthError::registrationFailed(status, OAuthHTTP::errorMessage(answer.body).message);
    std::optional<QString> clientId;
    // An unreadable body, a missing member and a value that yields no string all leave clientId
    // unset and end in the one error below.
    try {
        const JSONValue value = OrvaneCoding::decode<JSONValue>(answer.body);
        if (const auto member = value.value(u"client_id"_s))
            clientId = member->stringValue();
    } catch (const DecodingError&) {
        // reported below
    }
    if (!clientId || clientId->isEmpty())
        throw MCPOAuthError::registrationFailed(status, QStringLiteral("The answer had no client_id."));
    // Keeps the redirect addresses in force now, which ensureRegistration() compares on later
    // calls.
    const MCPClientRegistration registration{*clientId, MCPOAuthConfiguration::clientName,
                                             MCPOAuthConfiguration::redirectURIs(),
                                             MCPOAuthConfiguration::registrationScope(), m_clock.now()};
    // Read after the request so that changes made meanwhile are kept. If the store fails, the new
    // client is not cached and the next call registers once more.
    MCPAgentCredentials record = co_await credentials();
    record.registration = registration;
    record.registrationSuspect.reset();
    co_await store(std::move(record));
    qCInfo(AgentLog::oauth()).noquote()
        << QStringLiteral("Registered the local agent with %1").arg(m_environment.id);
    co_return registration;
}

} // namespace orvane
