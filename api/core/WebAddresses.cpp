/*
 * Builds browser addresses by joining a path to the environment's base address. `webURLForAppPath`
 * refuses doubtful text, encodes the rest, hands it to `webURL` and then compares the result with
 * the base.
 */
#include "api/core/WebAddresses.h"

namespace orvane::WebAddresses {

namespace {

// Characters that stay as they are in a path (besides the unreserved ones): the sub-delimiters,
// ":", "@" and "/". Everything else, "%", "?" and "#" included, is percent-encoded.
const QByteArray pathKept = QByteArrayLiteral("!$&'()*+,;=:@/");
// In a query "?" may stand as well; "#" never does.
const QByteArray queryKept = QByteArrayLiteral("!$&'()*+,;=:@/?");

} // namespace

QUrl webURL(const ServerEnvironment& environment, const QString& path, const std::optional<QString>& query) {
    const QUrl& base = environment.baseURL;
    if (!base.isValid()) {
        QString text = base.toString();
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        return QUrl(text + QLatin1Char('/') + path.mid(1));
    }
    QString basePath = base.path(QUrl::FullyEncoded);
    // A base path "/app/" becomes "/app", so "/settings" gives "/app/settings"; a bare "/" becomes
    // empty and gives "/settings".
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    QUrl url = base;
    // Both parts are already encoded. The default decoded mode would encode "%" again and turn
    // "%20" into "%2520".
    url.setPath(basePath + path, QUrl::TolerantMode);
    // The base's own query never carries over: it is replaced, or removed together with its "?" by
    // the null string.
    if (query)
        url.setQuery(*query, QUrl::TolerantMode);
    else
        url.setQuery(QString());
    url.setFragment(QString());
    if (!url.isValid())
        return base;
    return url;
}

std::optional<QUrl> webURLForAppPath(const ServerEnvironment& environment, const QString& appPath) {
    // A leading "//" introduces a host in a URL reference, not a path.
    if (!appPath.startsWith(QLatin1Char('/')) || appPath.startsWith(QStringLiteral("//")))
        return std::nullopt;
    if (appPath.contains(QLatin1Char('\\')) || containsControlOrNewline(appPath))
        return std::nullopt;
    // Lone surrogates cannot be written as UTF-8, so the text cannot be encoded faithfully.
    if (!appPath.isValidUtf16())
        return std::nullopt;

    // Only the first "?" divides: "/a?b?c" gives the path "/a" and the query "b?c". A "#" becomes
    // "%23", so it cannot start a fragment.
    const qsizetype mark = appPath.indexOf(QLatin1Char('?'));
    const QString rawPath = mark < 0 ? appPath : appPath.left(mark);
    const QString path = QString::fromLatin1(QUrl::toPercentEncoding(rawPath, pathKept));
    std::optional<QString> query;
    if (mark >= 0) {
        const QString encoded =
            QString::fromLatin1(QUrl::toPercentEncoding(appPath.mid(mark + 1), queryKept));
        // "/a?" has an empty query and is treated like "/a".
        if (!encoded.isEmpty())
            query = encoded;
    }

    const QUrl url = webURL(environment, path, query);
    const QUrl& base = environment.baseURL;
    if (url.host(QUrl::FullyEncoded) != base.host(QUrl::FullyEncoded) || url.scheme() != base.scheme())
        return std::nullopt;
    return url;
}

bool containsControlOrNewline(const QString& text) {
    // Whole code points are checked, because a character stored as a surrogate pair would show
    // only the surrogate category in each half.
    for (const char32_t scalar : text.toUcs4()) {
        switch (QChar::category(scalar)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace orvane::WebAddresses
