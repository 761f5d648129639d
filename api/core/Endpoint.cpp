/*
 * Builds the description of a request and turns it into an address. `get` fills in a read, while
 * `emptyObject` and the `json` template both pass through `write`, so a write's declaration and
 * body fields are set in one place. `makeURL` then joins the environment's base address, the
 * scope's prefix with the path, and the encoded query. It takes the prefix and path from
 * `loggedPath`, so a change there alters the address that is called as well as the logged text.
 */
#include "api/core/Endpoint.h"

#include "api/core/APIError.h"

#include <QStringList>

namespace orvane {

QString wireText(HTTPMethod method) {
    switch (method) {
    case HTTPMethod::get:
        return QStringLiteral("GET");
    case HTTPMethod::post:
        return QStringLiteral("POST");
    case HTTPMethod::patch:
        return QStringLiteral("PATCH");
    case HTTPMethod::put:
        return QStringLiteral("PUT");
    case HTTPMethod::del:
        return QStringLiteral("DELETE");
    }
    return {};
}

// Compares with `wireText`, so the match is exact and case-sensitive: "GET" is found, "get" gives
// none. A new method has to join this list as well as the switch above.
std::optional<HTTPMethod> httpMethodFromText(const QString& text) {
    for (HTTPMethod method :
         {HTTPMethod::get, HTTPMethod::post, HTTPMethod::patch, HTTPMethod::put, HTTPMethod::del}) {
        if (wireText(method) == text)
            return method;
    }
    return std::nullopt;
}

QString wireText(Endpoint::Scope scope) {
    switch (scope) {
    case Endpoint::Scope::api:
        return QStringLiteral("api");
    case Endpoint::Scope::signOut:
        return QStringLiteral("signOut");
    case Endpoint::Scope::handoff:
        return QStringLiteral("handoff");
    case Endpoint::Scope::handoffBearer:
        return QStringLiteral("handoffBearer");
    }
    return {};
}

QString percentEncodePathComponent(const QString& text) {
    // QUrl's encoder keeps exactly the unreserved set (letters, digits, "-._~").
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString pathComponent(const QString& identifier) {
    if (identifier.isEmpty())
        throw APIError::transport(URLError{URLError::badURL});
    return percentEncodePathComponent(identifier);
}

const Endpoint::Body& Endpoint::emptyObjectBody() {
    // The null field list leaves `bodyFields` null on an endpoint built with this body.
    static const Body body = JsonBody{QByteArrayLiteral("{}"), nullptr};
    return body;
}

Endpoint Endpoint::get(QString path, QList<QueryItem> query) {
    Endpoint endpoint;
    endpoint.method = HTTPMethod::get;
    endpoint.path = std::move(path);
    endpoint.query = std::move(query);
    return endpoint;
}

Endpoint Endpoint::write(WriteKind kind, HTTPMethod method, QString path, Body body,
                         std::source_location builtBy) {
    // Default construction already takes the standing turn, which is why `turn` can be asked a few
    // lines below without being set here.
    Endpoint endpoint;
    endpoint.method = method;
    endpoint.declared = kind;
    endpoint.builtBy = builtBy.function_name();
    // The road's turn learns what it sends from the request it builds.
    if (endpoint.turn)
        endpoint.turn->builds(kind);
    endpoint.path = std::move(path);
    endpoint.body = std::move(body);
    // Reads the endpoint's copy, because `body` has been moved from by now.
    if (const auto* json = std::get_if<JsonBody>(&endpoint.body))
        endpoint.bodyFields = json->fields;
    return endpoint;
}

Endpoint Endpoint::emptyObject(WriteKind kind, HTTPMethod method, QString path,
                               std::source_location builtBy) {
    // Hands on the caller's location; otherwise `builtBy` would name this function instead of the
    // one that asked for the write.
    return write(kind, method, std::move(path), emptyObjectBody(), builtBy);
}

QString Endpoint::percentEncodedQuery(const QList<QueryItem>& items) {
    QStringList pieces;
    pieces.reserve(items.size());
    for (const auto& item : items) {
        QString piece = percentEncodePathComponent(item.name);
        // No value and an empty value differ: {"all", none} gives "all", {"all", ""} gives "all=".
        // With {"q", "a b"} in front, the first gives "q=a%20b&all".
        if (item.value)
            piece += QLatin1Char('=') + percentEncodePathComponent(*item.value);
        pieces.append(piece);
    }
    return pieces.join(QLatin1Char('&'));
}

QString Endpoint::loggedPath() const {
    switch (scope) {
    case Scope::api:
        return QStringLiteral("/api") + path;
    case Scope::signOut:
        // The one scope with a fixed address; `path` is ignored.
        return QStringLiteral("/api/auth/sign-out");
    case Scope::handoff:
    case Scope::handoffBearer:
        return QStringLiteral("/mobile-connect") + path;
    }
    return path;
}

std::optional<QUrl> makeURL(const Endpoint& endpoint, const ServerEnvironment& environment) {
    QUrl url = environment.baseURL;
    if (!ServerEnvironment::isAcceptableBaseURL(url))
        return std::nullopt;
    // Taken in encoded form because the endpoint's path is encoded too. Trailing slashes go, since
    // the prefix brings its own: "/v1/" and "/issues" in the api scope give "/v1/api/issues".
    QString basePath = url.path(QUrl::FullyEncoded);
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    // Tolerant mode keeps existing escapes, so "%2F" inside an identifier stays one segment and
    // its "%" is not encoded again.
    url.setPath(basePath + endpoint.loggedPath(), QUrl::TolerantMode);
    if (endpoint.query.isEmpty())
        url.setQuery(QString());
    else
        url.setQuery(Endpoint::percentEncodedQuery(endpoint.query), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace orvane
