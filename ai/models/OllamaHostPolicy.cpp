/*
 * Sorts server addresses into loopback, remote or invalid by looking only at their text. Typed
 * text is parsed by entryVerdict() and handed to hostVerdict(), which refuses what cannot be used
 * and then asks isLoopbackHost(). The plain http rule and the privacy sentence build on the same
 * host tests, so a change to the loopback rule reaches them too.
 */
#include "ai/models/OllamaHostPolicy.h"

#include <QStringList>

namespace orvane::OllamaHostPolicy {

namespace {

QString stripBrackets(QString host) {
    while (host.startsWith(QLatin1Char('[')))
        host.remove(0, 1);
    while (host.endsWith(QLatin1Char(']')))
        host.chop(1);
    return host;
}

// Digits with an optional leading sign, 0 to 255.
bool isOctet(const QString& part) {
    if (part.isEmpty())
        return false;
    qsizetype start = 0;
    if (part.front() == QLatin1Char('+') || part.front() == QLatin1Char('-'))
        start = 1;
    if (start == part.size())
        return false;
    for (qsizetype i = start; i < part.size(); ++i) {
        // isDigit() also accepts digits of other scripts, hence the ASCII limit.
        if (!part[i].isDigit() || part[i].unicode() > 127)
            return false;
    }
    bool ok = false;
    const int value = part.toInt(&ok);
    // toInt() reports overflow through ok; "256" converts but fails the range.
    return ok && value >= 0 && value <= 255;
}

QString decodedHost(const QUrl& url) {
    return url.host(QUrl::FullyDecoded).toLower();
}

} // namespace

bool isLoopbackHost(const QString& host) {
    const QString h = stripBrackets(host.toLower());
    if (h == u"localhost" || h.endsWith(u".localhost") || h == u"::1")
        return true;
    const QStringList parts = h.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4 || parts.first() != u"127")
        return false;
    return std::all_of(parts.begin(), parts.end(), isOctet);
}

bool isAddressLiteral(const QString& host) {
    const QString h = stripBrackets(host);
    if (h.contains(QLatin1Char(':'))) {
        // Only the characters are checked here, not the number or length of the groups.
        return std::all_of(h.begin(), h.end(), [](QChar c) {
            return (c.unicode() < 128 && std::isxdigit(c.unicode())) || c == u':' || c == u'.' || c == u'%';
        });
    }
    const QStringList parts = h.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), isOctet);
}

Verdict hostVerdict(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return Verdict::invalid(schemeReason);
    const QString host = decodedHost(url);
    if (host.isEmpty())
        return Verdict::invalid(hostReason);
    // An "@" left in the authority is enough to refuse the address, even when the user name is
    // empty.
    if (!url.userName().isNull() || !url.password().isNull() || url.authority().contains(QLatin1Char('@')))
        return Verdict::invalid(userInfoReason);
    return isLoopbackHost(host) ? Verdict::loopback(url) : Verdict::remote(url);
}

Verdict entryVerdict(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Verdict::invalid(entryReason);
    // Strict parsing reports malformed text instead of repairing it. "localhost:11434" still
    // parses, with "localhost" as its scheme, and so gets schemeReason from hostVerdict().
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return Verdict::invalid(entryReason);
    return hostVerdict(url);
}

bool plainHTTPBlocked(const QUrl& url) {
    if (url.scheme().toLower() != u"http")
        return false;
    const QString host = decodedHost(url);
    if (host.isEmpty() || isLoopbackHost(host))
        return false;
    if (host.endsWith(u".local") || host.endsWith(u".local."))
        return false;
    return !isAddressLiteral(host);
}

QString privacyText(const QUrl& server, bool usesModelServer) {
    if (usesModelServer && hostVerdict(server).kind == Verdict::Kind::remote) {
        // A remote verdict already implies a host, so toString() below is only a fallback.
        const QString host = server.host(QUrl::FullyDecoded);
        return QStringLiteral(
                   "Dictation runs on this computer. The assistant sends conversations \u2014 issue "
                   "titles, names, tool results and your messages \u2014 to ") +
               (host.isEmpty() ? server.toString() : host) + QStringLiteral(", the server you chose.");
    }
    return QStringLiteral(
        "Dictation and the assistant run on this computer. Audio and conversations never leave it.");
}

} // namespace orvane::OllamaHostPolicy
