#pragma once

// The values the agent's sign-in shares: its fixed configuration, the two discovery
// documents, the resolved endpoints, the client registration, a token set and the record kept
// per server environment in the keyring.

#include "agent/mcp/MCPEventRecords.h"
#include "api/core/Coding.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

namespace orvane {

// `base` with the relative path appended as URL path components (one separating slash).
QUrl appendingPathComponents(const QUrl& base, const QString& relative);
// The address as it reads back once written: Qt keeps some characters as they were given ("#"
// within a fragment) and writes them encoded, and the two spellings of one address compare
// unequal. Invalid when the written form does not read back.
QUrl storedAddress(const QUrl& url);

struct MCPOAuthConfiguration {
    MCPOAuthConfiguration() = delete;

    // The registration's client_name, which the web shows beside the person's connections.
    static inline const QString clientName = QStringLiteral("Orvane for Linux (local agent)");
    static inline const QString callbackPath = QStringLiteral("/orvane/agent/callback");
    static const QList<quint16>& loopbackPorts(); // 49312 to 49315, in order of preference
    static constexpr int authorizationTimeoutSeconds = 300;
    static const QList<QString>& redirectURIs();
    static const QList<QString>& resourceScopes(); // the 21 scopes of the catalogue, in order
    static const QList<QString>& baseScopes();     // "openid", "offline_access"
    static const QList<QString>& allScopes();      // base, then resource scopes (23)
    static const QString& registrationScope();     // allScopes joined by single spaces
    static const QList<QString>& requiredScopes();
    static const QList<QString>& extraDefaultScopes();
    static const QList<QString>& defaultScopes(); // base, required, extra (8)
    static const QList<QString>& legacyRequestedScopes();
    static constexpr double refreshLeeway = 60;
    // The lifetime taken for a token whose answer gives one of zero or less: refreshing at its
    // next use would cost a token request on every call.
    static constexpr double shortestLifetime = 300;
    static constexpr double reconnectInterval = 604800;

    static QString redirectURI(quint16 port);
    // What to ask for of a server that advertises `supported`: the defaults when it
    // advertises nothing, else the base scopes and the advertised ones of the catalogue, in
    // catalogue order.
    static QList<QString> requestedScopes(const QList<QString>& supported);
};

// RFC 9728: the MCP endpoint's protected-resource document.
struct MCPProtectedResourceMetadata {
    std::optional<QString> resource;
    std::optional<QList<QString>> authorization_servers;
    std::optional<QList<QString>> scopes_supported;
    friend bool operator==(const MCPProtectedResourceMetadata&,
                           const MCPProtectedResourceMetadata&) = default;
};

// RFC 8414: the authorization server's metadata.
struct MCPAuthorizationServerMetadata {
    std::optional<QString> issuer;
    std::optional<QString> authorization_endpoint;
    std::optional<QString> token_endpoint;
    std::optional<QString> registration_endpoint;
    std::optional<QList<QString>> scopes_supported;
    friend bool operator==(const MCPAuthorizationServerMetadata&,
                           const MCPAuthorizationServerMetadata&) = default;
};

struct MCPOAuthEndpoints {
    QUrl authorization;
    QUrl token;
    QUrl registration;
    std::optional<QString> resource; // the resource indicator of the consent request
    QList<QString> scopesSupported;

    // The base address with "api/auth/mcp" and then "authorize", "token" and "register".
    static MCPOAuthEndpoints fallback(const QUrl& baseURL);
    friend bool operator==(const MCPOAuthEndpoints&, const MCPOAuthEndpoints&) = default;
};

struct MCPClientRegistration {
    QString clientId;
    QString clientName;
    QList<QString> redirectURIs;
    QString scope;
    QDateTime registeredAt;
    friend bool operator==(const MCPClientRegistration&, const MCPClientRegistration&) = default;
};

struct MCPOAuthTokens {
    QString accessToken;
    std::optional<QString> refreshToken;
    QDateTime expiresAt;
    QList<QString> scopes;
    QDateTime issuedAt;
    std::optional<QList<QString>> requestedScopes;

    // Whether the token stays valid for more than `leeway` seconds after `now`.
    bool isValid(const QDateTime& now, double leeway) const;
    // How long before it expires the token is refreshed: the configuration's leeway, or half
    // its lifetime when that is shorter (a one-minute token would otherwise be refreshed at
    // every use).
    double refreshLeeway() const;
    QDateTime reconnectBy() const;
    // Resource scopes asked for and not granted.
    QList<QString> narrowedScopes() const;
    // Whether the server now offers catalogue scopes the recorded request did not ask for.
    bool scopeUpgradeAvailable(const QList<QString>& supported) const;
    friend bool operator==(const MCPOAuthTokens&, const MCPOAuthTokens&) = default;
};

struct MCPAgentCredentials {
    QString environmentId;
    std::optional<MCPOAuthEndpoints> endpoints;
    std::optional<MCPClientRegistration> registration;
    std::optional<MCPOAuthTokens> tokens;
    std::optional<QDateTime> connectedAt;
    std::optional<bool> registrationSuspect;
    std::optional<AgentWorkspace> workspace;
    friend bool operator==(const MCPAgentCredentials&, const MCPAgentCredentials&) = default;
};

// The documents read leniently about presence and strictly about type; the stored records
// strictly: a missing required key or a wrong type anywhere fails the whole record.
template <>
struct JsonCodec<MCPProtectedResourceMetadata> {
    static MCPProtectedResourceMetadata decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPProtectedResourceMetadata& value);
};
template <>
struct JsonCodec<MCPAuthorizationServerMetadata> {
    static MCPAuthorizationServerMetadata decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPAuthorizationServerMetadata& value);
};
template <>
struct JsonCodec<MCPOAuthEndpoints> {
    static MCPOAuthEndpoints decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPOAuthEndpoints& value);
};
template <>
struct JsonCodec<MCPClientRegistration> {
    static MCPClientRegistration decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPClientRegistration& value);
};
template <>
struct JsonCodec<MCPOAuthTokens> {
    static MCPOAuthTokens decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPOAuthTokens& value);
};
template <>
struct JsonCodec<MCPAgentCredentials> {
    static MCPAgentCredentials decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPAgentCredentials& value);
};

// What discovery trusts (RFC 8414 and RFC 9728): the metadata must name the issuer that was
// asked, the protected resource must be the MCP endpoint itself, and every address must be
// https, or http when the service itself runs on this computer (`loopback`). Refusals are
// MCPOAuthError's discoveryFailed case naming the mismatch.
struct MCPDiscoveryCheck {
    bool loopback = false;

    // A discovered address: none when it is not an http or https URL at all (the caller falls
    // back to its own), a refusal when it is plain http where https is required.
    std::optional<QUrl> address(const std::optional<QString>& text) const;
    void requireIssuer(const MCPAuthorizationServerMetadata& metadata, const QUrl& issuer) const;
    void requireResource(const MCPProtectedResourceMetadata& document, const QUrl& endpoint) const;
};

} // namespace orvane
