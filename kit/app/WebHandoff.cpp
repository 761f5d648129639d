/*
 * Turns a page value into a browser address on the chosen server, and decides which links may be
 * opened for that server. A page first yields an encoded path, with caller-supplied text passed
 * through the segment helpers so that it cannot climb to another folder. That path then replaces
 * the one in the server's base address. The link check is separate and compares hosts alone.
 * Nothing here keeps state, so calls can come in any order.
 */
#include "kit/app/WebHandoff.h"

#include "api/core/Endpoint.h"

#include <QRegularExpression>
#include <QStringList>

namespace orvane {

namespace {

// "." and ".." would be read as moves between folders by the browser, even percent-encoded.
bool isDotSegment(const QString& piece) {
    return piece == QLatin1StringView(".") || piece == QLatin1StringView("..");
}

std::optional<QString> segment(const QString& id) {
    if (id.isEmpty() || isDotSegment(id))
        return std::nullopt;
    return percentEncodePathComponent(id);
}

// "a/b c" → "/a/b%20c"; separators (either slash) at the ends or doubled do not count.
QString subPath(const QString& path) {
    // Browsers treat a backslash in a web address as a slash, so splitting on both lets the dot
    // check see the ".." in "..\x".
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList pieces;
    for (const QString& piece : path.split(separators, Qt::SkipEmptyParts)) {
        if (!isDotSegment(piece))
            pieces.append(percentEncodePathComponent(piece));
    }
    // Dot pieces are dropped, not resolved: "a/../b" gives "/a/b", not "/b". With no pieces left
    // the result is empty, so "/settings" gets no trailing slash.
    return pieces.isEmpty() ? QString() : QLatin1Char('/') + pieces.join(QLatin1Char('/'));
}

std::optional<QString> lowerHost(const QUrl& url) {
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return std::nullopt;
    return host.toLower();
}

} // namespace

namespace WebHandoff {

std::optional<QString> WebPage::path() const {
    switch (m_kind) {
    case Kind::invoiceEditor:
        if (const auto id = segment(m_payload))
            return QStringLiteral("/invoices/") + *id + QStringLiteral("/edit");
        return std::nullopt;
    case Kind::newInvoice:
        return QStringLiteral("/invoices/new");
    case Kind::invoice:
        if (const auto id = segment(m_payload))
            return QStringLiteral("/invoices/") + *id;
        return std::nullopt;
    case Kind::settings:
        return QStringLiteral("/settings") + subPath(m_payload);
    case Kind::help:
        return QStringLiteral("/help") + subPath(m_payload);
    case Kind::support:
        return QStringLiteral("/support");
    case Kind::onboarding:
        return QStringLiteral("/onboarding");
    case Kind::account:
        return QStringLiteral("/settings/profile");
    case Kind::archive:
        return QStringLiteral("/settings/archive");
    case Kind::crmImport:
        return QStringLiteral("/crm-import");
    case Kind::pipelineHealth:
        return QStringLiteral("/crm-report");
    case Kind::actions:
        return QStringLiteral("/actions");
    }
    // Each kind returns above; without a default case, the compiler can warn when a new kind is
    // not handled.
    return std::nullopt;
}

size_t qHash(const WebPage& page, size_t seed) {
    // Hashes the same two fields that equality compares, so equal pages get equal hashes.
    return qHashMulti(seed, static_cast<int>(page.kind()), page.payload());
}

QUrl url(const WebPage& page, const ServerEnvironment& environment) {
    const std::optional<QString> path = page.path();
    if (!path || !environment.baseURL.isValid())
        return environment.baseURL;
    QUrl address = environment.baseURL;
    // The path is already encoded: tolerant mode keeps "%20", where the default decoded mode would
    // turn it into "%2520".
    address.setPath(*path, QUrl::TolerantMode);
    address.setQuery(QString());
    address.setFragment(QString());
    if (!address.isValid())
        return environment.baseURL;
    return address;
}

} // namespace WebHandoff

bool linkMatchesServer(const QUrl& link, const ServerEnvironment& environment) {
    const QString scheme = link.scheme().toLower();
    if (scheme.isEmpty())
        return false;
    // Mail links carry no host, so they must be accepted before the host comparison.
    if (scheme == QLatin1StringView("mailto"))
        return true;
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))
        return false;
    // Whole hosts are compared, ignoring case; a subdomain of the server's host does not match.
    return lowerHost(link) == lowerHost(environment.baseURL);
}

} // namespace orvane
