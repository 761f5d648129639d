#include "api/core/ServerEnvironment.h"

#include <QHostAddress>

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
    static const ServerEnvironment environment{QStringLiteral("local:localhost:8787"),
                                               QUrl(QStringLiteral("http://localhost:8787"))};
    return environment;
}

ServerEnvironment ServerEnvironment::custom(const QUrl& baseURL) {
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
    const QString host = url.host().toLower();
    if (host == QLatin1StringView("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

CustomAddress ServerEnvironment::parseCustomAddress(const QString& text) {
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
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("api"));
    return url;
}

size_t qHash(const ServerEnvironment& environment, size_t seed) {
    return qHashMulti(seed, environment.id, environment.baseURL);
}

} // namespace orvane
