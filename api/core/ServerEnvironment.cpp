/*
 * Describes the deployments the client can talk to and decides which typed addresses are
 * acceptable. Typed text goes through parseCustomAddress, which normalises it, applies the
 * https-or-loopback rule and only then builds the environment with its id. Calling custom directly
 * skips that rule.
 */
#include "api/core/ServerEnvironment.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

namespace orvane {

ServerEnvironment ServerEnvironment::production() {
    static const ServerEnvironment environment{QStringLiteral("production"),
                                               QUrl(QStringLiteral(ORVANE_PRODUCTION_URL))};
    return environment;
}

ServerEnvironment ServerEnvironment::staging() {
    static const ServerEnvironment environment{QStringLiteral("staging"),
                                               QUrl(QStringLiteral(ORVANE_STAGING_URL))};
    return environment;
}

ServerEnvironment ServerEnvironment::local() {
    // The id differs from the "custom:localhost:8787" that the same address gets when typed, so
    // state keyed by id stays separate.
    static const ServerEnvironment environment{QStringLiteral("local:localhost:8787"),
                                               QUrl(QStringLiteral("http://localhost:8787"))};
    return environment;
}

ServerEnvironment ServerEnvironment::custom(const QUrl& baseURL) {
    // The encoded form is ASCII, so an international host name gives a plain id.
    QString host = baseURL.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        host = QStringLiteral("unknown");
    int port = baseURL.port();
    if (port < 0)
        port = baseURL.scheme().compare(QLatin1StringView("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return ServerEnvironment{QStringLiteral("custom:%1:%2").arg(host).arg(port), baseURL};
}

bool ServerEnvironment::isAcceptableBaseURL(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1StringView("https"))
        return true;
    if (scheme != QLatin1StringView("http"))
        return false;
    return isLoopbackHost(url.host());
}

bool ServerEnvironment::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

CustomAddress ServerEnvironment::parseCustomAddress(const QString& text) {
    // Text without a scheme is read as http, so "localhost:8787" is accepted while "example.com"
    // is refused below until https is typed.
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return {std::nullopt, QStringLiteral("Enter a server address such as https://orvane.example.com.")};
    if (!isAcceptableBaseURL(url))
        return {std::nullopt,
                QStringLiteral("Use an https address. Plain http is accepted only for this computer "
                               "(localhost).")};
    return {custom(url), QString()};
}

QUrl ServerEnvironment::apiBaseURL() const {
    QUrl url = baseURL;
    QString path = url.path();
    // Avoids a doubled or missing slash: an empty path gives "/api", and both "/v1" and "/v1/"
    // give "/v1/api".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("api"));
    return url;
}

// Hashes the same two fields that equality compares, so equal environments get equal hashes.
size_t qHash(const ServerEnvironment& environment, size_t seed) {
    return qHashMulti(seed, environment.id, environment.baseURL);
}

} // namespace orvane
