/*
 * Holds the fixed sign-in configuration, the rules that compare requested, granted and advertised
 * scopes, the token timing and the JSON codecs for the discovery documents and stored records. The
 * scope lists build on one another: the catalogue in resourceScopes() sets the order and the
 * limits of what is asked for, and a token set's recorded request is later measured against it.
 * Addresses pass through storedAddress() both when the fallback is built and when a record is
 * decoded, so the two compare equal. The decoders fill their structs by position, so field order
 * in the header and argument order here must match.
 */
#include "agent/oauth/MCPOAuthRecords.h"

#include "agent/mcp/MCPCoding.h"

#include <algorithm>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes pointers because an initializer_list of lists would copy each one into it. Order is kept
// and duplicates are not removed, so callers pass lists that do not overlap.
QList<QString> oauthConcat(std::initializer_list<const QList<QString>*> lists) {
    QList<QString> out;
    for (const auto* list : lists)
        out += *list;
    return out;
}

} // namespace

// ---- configuration ------------------------------------------------------------------------

const QList<quint16>& MCPOAuthConfiguration::loopbackPorts() {
    // Built on first use, which C++ makes thread-safe, and then shared. redirectURIs() follows
    // this order, and the loopbackUnavailable sentence names the same range.
    static const QList<quint16> ports{49312, 49313, 49314, 49315};
    return ports;
}

QString MCPOAuthConfiguration::redirectURI(quint16 port) {
    // callbackPath brings its own leading slash, so it can follow the port number directly.
    return QStringLiteral("http://127.0.0.1:") + QString::number(port) + callbackPath;
}

const QList<QString>& MCPOAuthConfiguration::redirectURIs() {
    static const QList<QString> uris = [] {
        QList<QString> out;
        for (quint16 port : loopbackPorts())
            out.append(redirectURI(port));
        return out;
    }();
    return uris;
}

const QList<QString>& MCPOAuthConfiguration::resourceScopes() {
    // The order here carries through to allScopes(), the registration scope string and the result
    // of requestedScopes(). A scope missing from this list is not requested from a server that
    // advertises it.
    static const QList<QString> scopes{u"issues:read"_s,    u"issues:write"_s,     u"projects:read"_s,
                                       u"projects:write"_s, u"initiatives:read"_s, u"initiatives:write"_s,
                                       u"cycles:read"_s,    u"cycles:write"_s,     u"search:read"_s,
                                       u"companies:read"_s, u"companies:write"_s,  u"contacts:read"_s,
                                       u"contacts:write"_s, u"deals:read"_s,       u"deals:write"_s,
                                       u"notes:read"_s,     u"notes:write"_s,      u"memory:read"_s,
                                       u"memory:write"_s,   u"invoices:read"_s,    u"invoices:write"_s};
    return scopes;
}

const QList<QString>& MCPOAuthConfiguration::baseScopes() {
    static const QList<QString> scopes{u"openid"_s, u"offline_access"_s};
    return scopes;
}

const QList<QString>& MCPOAuthConfiguration::allScopes() {
    // The two lists share no entry, so the result has 2 + 21 = 23 scopes.
    static const QList<QString> scopes = oauthConcat({&baseScopes(), &resourceScopes()});
    return scopes;
}

const QString& MCPOAuthConfiguration::registrationScope() {
    // OAuth sends a scope list as one string separated by spaces.
    static const QString scope = allScopes().join(u' ');
    return scope;
}

const QList<QString>& MCPOAuthConfiguration::requiredScopes() {
    static const QList<QString> scopes{u"deals:read"_s, u"deals:write"_s, u"contacts:read"_s,
                                       u"notes:read"_s};
    return scopes;
}

const QList<QString>& MCPOAuthConfiguration::extraDefaultScopes() {
    static const QList<QString> scopes{u"contacts:write"_s, u"notes:write"_s};
    return scopes;
}

const QList<QString>& MCPOAuthConfiguration::defaultScopes() {
    // The three parts do not overlap: 2 base + 4 required + 2 extra = 8 scopes.
    static const QList<QString> scopes =
        oauthConcat({&baseScopes(), &requiredScopes(), &extraDefaultScopes()});
    return scopes;
}

const QList<QString>& MCPOAuthConfiguration::legacyRequestedScopes() {
    // Stands in for the request of a token set that recorded none. It equals the base and required
    // scopes without the extra ones. Adding a scope here would make such token sets look as if
    // they had asked for it, which hides an upgrade and can report the scope as refused.
    static const QList<QString> scopes{u"openid"_s,      u"offline_access"_s, u"deals:read"_s,
                                       u"deals:write"_s, u"contacts:read"_s,  u"notes:read"_s};
    return scopes;
}

// Walks the catalogue rather than the server's list, so unknown scopes and duplicates fall away.
// Advertising "notes:read", "other" and "deals:read" gives "openid", "offline_access",
// "deals:read", "notes:read". A list with no catalogue scope in it still yields the base scopes,
// not the defaults.
QList<QString> MCPOAuthConfiguration::requestedScopes(const QList<QString>& supported) {
    if (supported.isEmpty())
        return defaultScopes();
    QList<QString> out = baseScopes();
    for (const QString& scope : resourceScopes()) {
        if (supported.contains(scope))
            out.append(scope);
    }
    return out;
}

// ---- endpoints and tokens ------------------------------------------------------------------

QUrl appendingPathComponents(const QUrl& base, const QString& relative) {
    QUrl url = base;
    QString path = url.path();
    // Paths "/app" and "/app/" both become "/app/" before the append, and an empty path becomes
    // "/". `relative` must therefore come without a leading slash. Just the path is replaced; the
    // rest of the base address stays.
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + relative);
    return url;
}

QUrl storedAddress(const QUrl& url) {
    // Strict parsing matters here: Qt's default tolerant mode repairs some malformed text, which
    // would hide a written form that does not read back.
    return QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
}

MCPOAuthEndpoints MCPOAuthEndpoints::fallback(const QUrl& baseURL) {
    // With the scope list left empty, requestedScopes() answers with the defaults and
    // scopeUpgradeAvailable() answers false.
    return MCPOAuthEndpoints{storedAddress(appendingPathComponents(baseURL, u"api/auth/mcp/authorize"_s)),
                             storedAddress(appendingPathComponents(baseURL, u"api/auth/mcp/token"_s)),
                             storedAddress(appendingPathComponents(baseURL, u"api/auth/mcp/register"_s)),
                             std::nullopt,
                             {}};
}

bool MCPOAuthTokens::isValid(const QDateTime& now, double leeway) const {
    // The comparison is strict: with a leeway of 60, a token with 90 seconds left passes (90000 >
    // 60000) and one with exactly 60 seconds left does not. Once the expiry has passed the
    // difference is negative, so a leeway of zero or more fails too.
    return static_cast<double>(now.msecsTo(expiresAt)) > leeway * 1000.0;
}

double MCPOAuthTokens::refreshLeeway() const {
    // A 60-second token gives 30 and a one-hour token gives 1800, cut to 60. An expiry before the
    // issue time gives a negative lifetime, which the clamp raises to 0.
    const double lifetime = static_cast<double>(issuedAt.msecsTo(expiresAt)) / 1000.0;
    return std::clamp(lifetime / 2, 0.0, MCPOAuthConfiguration::refreshLeeway);
}

QDateTime MCPOAuthTokens::reconnectBy() const {
    // Counts from issuedAt and ignores expiresAt. The interval is in seconds, and 604800 of them
    // are seven days.
    return issuedAt.addMSecs(static_cast<qint64>(MCPOAuthConfiguration::reconnectInterval * 1000));
}

QList<QString> MCPOAuthTokens::narrowedScopes() const {
    // Just an absent list falls back to the legacy one; a recorded empty list stays empty and
    // narrows nothing. Both branches are lvalues of the same type, so the reference binds without
    // a copy.
    const QList<QString>& asked =
        requestedScopes ? *requestedScopes : MCPOAuthConfiguration::legacyRequestedScopes();
    QList<QString> out;
    for (const QString& scope : asked) {
        // The catalogue test leaves out the base scopes, so a grant that does not list "openid" is
        // not reported as narrowed. If "deals:read" and "deals:write" were asked for and just the
        // first was granted, the result is "deals:write".
        if (MCPOAuthConfiguration::resourceScopes().contains(scope) && !scopes.contains(scope))
            out.append(scope);
    }
    return out;
}

bool MCPOAuthTokens::scopeUpgradeAvailable(const QList<QString>& supported) const {
    // Must come before the call to requestedScopes(), which turns an empty list into the defaults.
    // A token set without a recorded request would then seem to lack "contacts:write" although the
    // server advertised nothing.
    if (supported.isEmpty())
        return false;
    const QList<QString>& asked =
        requestedScopes ? *requestedScopes : MCPOAuthConfiguration::legacyRequestedScopes();
    // Compares with what was asked for, not with what was granted, so a scope that was requested
    // and refused does not count as an upgrade. That case belongs to narrowedScopes().
    const QSet<QString> recorded(asked.begin(), asked.end());
    for (const QString& scope : MCPOAuthConfiguration::requestedScopes(supported)) {
        if (!recorded.contains(scope))
            return true;
    }
    return false;
}

// ---- coding ----------------------------------------------------------------------------------

MCPProtectedResourceMetadata JsonCodec<MCPProtectedResourceMetadata>::decode(JsonRef value,
                                                                             const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "MCPProtectedResourceMetadata");
    return {mcpcoding::optionalMember<QString>(object, "resource"_L1, path),
            mcpcoding::optionalWholeList<QString>(object, "authorization_servers"_L1, path),
            mcpcoding::optionalWholeList<QString>(object, "scopes_supported"_L1, path)};
}

QJsonValue JsonCodec<MCPProtectedResourceMetadata>::encode(const MCPProtectedResourceMetadata& value) {
    QJsonObject object;
    mcpcoding::insertOptional(object, "resource"_L1, value.resource);
    mcpcoding::insertOptional(object, "authorization_servers"_L1, value.authorization_servers);
    mcpcoding::insertOptional(object, "scopes_supported"_L1, value.scopes_supported);
    return object;
}

MCPAuthorizationServerMetadata JsonCodec<MCPAuthorizationServerMetadata>::decode(JsonRef value,
                                                                                 const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "MCPAuthorizationServerMetadata");
    // The first four fields share one type, so swapping two of these lines would still compile and
    // put an address in the wrong field. The keys are the names RFC 8414 defines and must keep
    // their spelling.
    return {mcpcoding::optionalMember<QString>(object, "issuer"_L1, path),
            mcpcoding::optionalMember<QString>(object, "authorization_endpoint"_L1, path),
            mcpcoding::optionalMember<QString>(object, "token_endpoint"_L1, path),
            mcpcoding::optionalMember<QString>(object, "registration_endpoint"_L1, path),
            mcpcoding::optionalWholeList<QString>(object, "scopes_supported"_L1, path)};
}

QJsonValue JsonCodec<MCPAuthorizationServerMetadata>::encode(const MCPAuthorizationServerMetadata& value) {
    QJsonObject object;
    mcpcoding::insertOptional(object, "issuer"_L1, value.issuer);
    mcpcoding::insertOptional(object, "authorization_endpoint"_L1, value.authorization_endpoint);
    mcpcoding::insertOptional(object, "token_endpoint"_L1, value.token_endpoint);
    mcpcoding::insertOptional(object, "registration_endpoint"_L1, value.registration_endpoint);
    mcpcoding::insertOptional(object, "scopes_supported"_L1, value.scopes_supported);
    return object;
}

namespace {

// An address read as it reads back once written again, so that a record read and written
// stays equal to itself.
QUrl storedEndpoint(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    // Validity is tested after the conversion, so an address whose written form does not read back
    // is refused as well, with the error placed at its key.
    const QUrl url = storedAddress(decodeRequired<QUrl>(object, key, path));
    if (!url.isValid())
        throw DecodingError::dataCorrupted(path.key(key), u"Invalid URL string."_s);
    return url;
}

} // namespace

MCPOAuthEndpoints JsonCodec<MCPOAuthEndpoints>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "MCPOAuthEndpoints");
    return {storedEndpoint(object, "authorization"_L1, path), storedEndpoint(object, "token"_L1, path),
            storedEndpoint(object, "registration"_L1, path),
            mcpcoding::optionalMember<QString>(object, "resource"_L1, path),
            mcpcoding::requiredWholeList<QString>(object, "scopesSupported"_L1, path)};
}

QJsonValue JsonCodec<MCPOAuthEndpoints>::encode(const MCPOAuthEndpoints& value) {
    QJsonObject object;
    object.insert("authorization"_L1, encodeValue(value.authorization));
    object.insert("token"_L1, encodeValue(value.token));
    object.insert("registration"_L1, encodeValue(value.registration));
    mcpcoding::insertOptional(object, "resource"_L1, value.resource);
    // Written even when empty, because decoding requires this key; fallback endpoints have an
    // empty list here.
    object.insert("scopesSupported"_L1, QJsonArray::fromStringList(value.scopesSupported));
    return object;
}

MCPClientRegistration JsonCodec<MCPClientRegistration>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "MCPClientRegistration");
    return {decodeRequired<QString>(object, "clientId"_L1, path),
            decodeRequired<QString>(object, "clientName"_L1, path),
            mcpcoding::requiredWholeList<QString>(object, "redirectURIs"_L1, path),
            decodeRequired<QString>(object, "scope"_L1, path),
            decodeRequired<QDateTime>(object, "registeredAt"_L1, path)};
}

QJsonValue JsonCodec<MCPClientRegistration>::encode(const MCPClientRegistration& value) {
    QJsonObject object;
    object.insert("clientId"_L1, value.clientId);
    object.insert("clientName"_L1, value.clientName);
    object.insert("redirectURIs"_L1, QJsonArray::fromStringList(value.redirectURIs));
    object.insert("scope"_L1, value.scope);
    // Dates go through encodeValue() so that they take the form decodeRequired<QDateTime>() reads
    // back.
    object.insert("registeredAt"_L1, encodeValue(value.registeredAt));
    return object;
}

MCPOAuthTokens JsonCodec<MCPOAuthTokens>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "MCPOAuthTokens");
    // requestedScopes may be absent, and that absence is meaningful: it selects the legacy list in
    // narrowedScopes() and scopeUpgradeAvailable(). Making it required, or filling in an empty
    // list here, would change both answers.
    return {decodeRequired<QString>(object, "accessToken"_L1, path),
            mcpcoding::optionalMember<QString>(object, "refreshToken"_L1, path),
            decodeRequired<QDateTime>(object, "expiresAt"_L1, path),
            mcpcoding::requiredWholeList<QString>(object, "scopes"_L1, path),
            decodeRequired<QDateTime>(object, "issuedAt"_L1, path),
            mcpcoding::optionalWholeList<QString>(object, "requestedScopes"_L1, path)};
}

QJsonValue JsonCodec<MCPOAuthTokens>::encode(const MCPOAuthTokens& value) {
    QJsonObject object;
    object.insert("accessToken"_L1, value.accessToken);
    mcpcoding::insertOptional(object, "refreshToken"_L1, value.refreshToken);
    object.insert("expiresAt"_L1, encodeValue(value.expiresAt));
    object.insert("scopes"_L1, QJsonArray::fromStringList(value.scopes));
    object.insert("issuedAt"_L1, encodeValue(value.issuedAt));
    mcpcoding::insertOptional(object, "requestedScopes"_L1, value.requestedScopes);
    return object;
}

MCPAgentCredentials JsonCodec<MCPAgentCredentials>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "MCPAgentCredentials");
    // Just environmentId has to be there, so a record can be stored with any of the other parts
    // still missing. The nested records are read by their own codecs, whose required keys apply
    // once the part is present.
    return {decodeRequired<QString>(object, "environmentId"_L1, path),
            mcpcoding::optionalMember<MCPOAuthEndpoints>(object, "endpoints"_L1, path),
            mcpcoding::optionalMember<MCPClientRegistration>(object, "registration"_L1, path),
            mcpcoding::optionalMember<MCPOAuthTokens>(object, "tokens"_L1, path),
            mcpcoding::optionalMember<QDateTime>(object, "connectedAt"_L1, path),
            mcpcoding::optionalMember<bool>(object, "registrationSuspect"_L1, path),
            mcpcoding::optionalMember<AgentWorkspace>(object, "workspace"_L1, path)};
}

QJsonValue JsonCodec<MCPAgentCredentials>::encode(const MCPAgentCredentials& value) {
    QJsonObject object;
    object.insert("environmentId"_L1, value.environmentId);
    mcpcoding::insertOptional(object, "endpoints"_L1, value.endpoints);
    mcpcoding::insertOptional(object, "registration"_L1, value.registration);
    mcpcoding::insertOptional(object, "tokens"_L1, value.tokens);
    mcpcoding::insertOptional(object, "connectedAt"_L1, value.connectedAt);
    // An optional bool has three states, so an unset flag and a false one compare unequal in
    // operator==.
    mcpcoding::insertOptional(object, "registrationSuspect"_L1, value.registrationSuspect);
    mcpcoding::insertOptional(object, "workspace"_L1, value.workspace);
    return object;
}

} // namespace orvane
