/*
 * Builds the HTTP answers of the sign-in's loopback listener and parses the requests it gets,
 * working on byte arrays with no socket of its own. A request passes through
 * loopbackRequestTarget, which takes the target from the request line, and loopbackCallbackParts,
 * which splits that into path and query. On top of these, loopbackAnswer checks path and state
 * before it hands out a callback, and loopbackStartKey picks the key from a start address. The
 * answers hold a status and a page, which loopbackHTTPResponse turns into the bytes to send.
 */
#include "agent/oauth/LoopbackPages.h"

#include "agent/core/AgentLog.h"

#include <QMap>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Both strings are inserted as HTML without escaping, so pass fixed text, as the pages below do.
// The title is used twice: "Not found" gives the tab title "Not found · Orvane" and the heading
// "Not found".
QByteArray loopbackPage(const QString& title, const QString& body) {
    return QByteArrayLiteral("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta "
                             "name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>") +
           title.toUtf8() +
           QStringLiteral(" \u00b7 Orvane</title><style>body{font:16px -apple-system,system-ui,sans-serif;"
                          "margin:15vh auto;max-width:28rem;padding:0 1.5rem;color:#1d1d1f}@media "
                          "(prefers-color-scheme:dark){body{background:#1d1d1f;color:#f5f5f7}}h1{font-size:"
                          "1.4rem}</style></head><body><h1>")
               .toUtf8() +
           title.toUtf8() + QByteArrayLiteral("</h1><p>") + body.toUtf8() +
           QByteArrayLiteral("</p></body></html>");
}

const QByteArray& LoopbackPages::connected() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. The same holds for the other pages.
    static const QByteArray page = loopbackPage(
        QStringLiteral("You\u2019re connected"),
        QStringLiteral("Orvane for Linux can now answer your lead forms. Return to Orvane to choose which "
                       "forms it watches."));
    return page;
}

const QByteArray& LoopbackPages::notConnected() {
    static const QByteArray page =
        loopbackPage(QStringLiteral("Not connected"),
                     QStringLiteral("Orvane for Linux was not connected. Return to Orvane to try again."));
    return page;
}

const QByteArray& LoopbackPages::expired() {
    static const QByteArray page = loopbackPage(QStringLiteral("This sign-in has expired"),
                                                QStringLiteral("Return to Orvane and press Connect again."));
    return page;
}

const QByteArray& LoopbackPages::alreadyConnected() {
    static const QByteArray page =
        loopbackPage(QStringLiteral("Orvane is connected"),
                     QStringLiteral("Orvane for Linux is connected. You can close this tab."));
    return page;
}

const QByteArray& LoopbackPages::notFound() {
    static const QByteArray page =
        loopbackPage(QStringLiteral("Not found"), QStringLiteral("Return to Orvane."));
    return page;
}

QByteArray loopbackHTTPResponse(const QByteArray& status, const QByteArray& page) {
    // The length must count bytes, not characters: the heading "You’re connected" has 16
    // characters but 18 bytes in UTF-8. It is taken from the encoded page, so the two agree.
    return QByteArrayLiteral("HTTP/1.1 ") + status +
           QByteArrayLiteral("\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ") +
           QByteArray::number(page.size()) +
           QByteArrayLiteral("\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n") + page;
}

QByteArray loopbackRedirectResponse(const QUrl& location) {
    // The encoded form keeps spaces and non-ASCII characters out of the header line. The referrer
    // policy stops the browser from passing the loopback address on to the location.
    return QByteArrayLiteral("HTTP/1.1 302 Found\r\nLocation: ") + location.toEncoded() +
           QByteArrayLiteral("\r\nContent-Length: 0\r\nCache-Control: no-store\r\nReferrer-Policy: "
                             "no-referrer\r\nConnection: close\r\n\r\n");
}

std::optional<QString> loopbackRequestTarget(const QByteArray& request) {
    QString text = QString::fromUtf8(request.left(loopbackMaxRequestBytes));
    // Blank lines ahead of the request line are skipped, as HTTP advises servers to do.
    while (text.startsWith("\r\n"_L1))
        text.remove(0, 2);
    const qsizetype end = text.indexOf("\r\n"_L1);
    // With no line end in the bytes, all of them count as the line, so a request passed in too
    // early gives a shortened target.
    const QString line = end < 0 ? text : text.left(end);
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    // "GET /start/ab HTTP/1.1" gives "/start/ab". The method must be in capitals, and the version
    // is not looked at.
    if (words.size() < 2 || words.first() != "GET"_L1)
        return std::nullopt;
    return words.at(1);
}

namespace {

struct LoopbackCallbackParts {
    QString path;
    QMap<QString, QString> query; // the first occurrence of each name
};

std::optional<LoopbackCallbackParts> loopbackCallbackParts(const QString& target) {
    // The target is only a path and query, so a fixed host is put in front to let QUrl parse it.
    // Strict mode turns malformed targets away instead of repairing them.
    const QUrl url(QStringLiteral("http://127.0.0.1") + target, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    LoopbackCallbackParts parts{url.path(QUrl::FullyDecoded), {}};
    // Kept encoded until it is split, or an escaped "&" or "=" inside a value would be taken for a
    // separator. "code=a%26b+c&state=s&code=z" gives code "a&b c" and state "s"; the second code
    // is dropped.
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return parts;
    // The redirect's query is form-encoded (RFC 6749, appendix B): "+" is a space, as
    // authorization servers write the spaces of an error_description.
    auto decode = [](const QString& raw) {
        QByteArray bytes = raw.toUtf8();
        // Must come before the percent-decoding, so that "%2B" still ends up as a real plus sign.
        bytes.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
    };
    for (const QString& item : query.split(u'&')) {
        // Only the first "=" separates: "a=b=c" has the value "b=c". A name without one is stored
        // with an empty value and so counts as present.
        const qsizetype equals = item.indexOf(u'=');
        const QString name = decode(equals < 0 ? item : item.left(equals));
        if (parts.query.contains(name))
            continue;
        parts.query.insert(name, decode(equals < 0 ? QString() : item.mid(equals + 1)));
    }
    return parts;
}

// Keeps an absent name (no value) apart from one given with an empty value.
std::optional<QString> queryValue(const QMap<QString, QString>& query, const QString& name) {
    const auto found = query.constFind(name);
    if (found == query.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QString& state) {
    return loopbackAnswer(request, path, QStringList{state});
}

LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QStringList& states) {
    const LoopbackAnswer notFound{QByteArrayLiteral("404 Not Found"), LoopbackPages::notFound(),
                                  std::nullopt};
    const std::optional<QString> target = loopbackRequestTarget(request);
    if (!target)
        return notFound;
    const std::optional<LoopbackCallbackParts> parts = loopbackCallbackParts(*target);
    if (!parts || parts->path != path)
        return notFound;
    const std::optional<QString> given = queryValue(parts->query, u"state"_s);
    // Checked before code or error is read, so a redirect from another sign-in can neither
    // complete nor fail this one. With an empty list of states every request ends here.
    if (!given || !states.contains(*given)) {
        qCInfo(AgentLog::oauth()) << "Loopback callback with a different state ignored";
        return {QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired(), std::nullopt};
    }
    LoopbackCallback callback{queryValue(parts->query, u"code"_s), *given,
                              queryValue(parts->query, u"error"_s),
                              queryValue(parts->query, u"error_description"_s)};
    // Chosen before the callback is moved into the answer below. The presence of error decides,
    // even if its value is empty; code may be absent, so the caller has to check it.
    const QByteArray& page = callback.error ? LoopbackPages::notConnected() : LoopbackPages::connected();
    return {QByteArrayLiteral("200 OK"), page, std::move(callback)};
}

std::optional<QString> loopbackStartKey(const QByteArray& request) {
    const std::optional<QString> target = loopbackRequestTarget(request);
    if (!target)
        return std::nullopt;
    const std::optional<LoopbackCallbackParts> parts = loopbackCallbackParts(*target);
    if (!parts || !parts->path.startsWith(loopbackStartPathPrefix))
        return std::nullopt;
    // "/start/ab12?x=1" gives "ab12", as the query is not part of the path. "/start/" gives an
    // empty key rather than none, and the key is not checked against anything here.
    return parts->path.mid(loopbackStartPathPrefix.size());
}

} // namespace orvane
