// Links and routes from arbitrary text: web paths, "orvane://" links, the web pages the
// application opens and the check of links found in records. Every address handed to the
// browser must, read afresh from its text, still point at the environment's own server.

#include "fuzz/FuzzCheck.h"

#include "api/core/OrvaneCoding.h"
#include "api/core/WebAddresses.h"
#include "kit/app/OrvaneRoute.h"
#include "kit/app/WebHandoff.h"

namespace {

using namespace orvane;

const QList<ServerEnvironment>& environments() {
    static const QList<ServerEnvironment> all{
        ServerEnvironment::production(),
        ServerEnvironment::local(),
        ServerEnvironment::custom(QUrl(QStringLiteral("https://orvane.example:8443/base/"))),
    };
    return all;
}

// The scheme, host and port of the address as its text gives them to a browser.
QString origin(const QUrl& url) {
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo |
                        QUrl::FullyEncoded);
}

void checkOnServer(const QUrl& url, const ServerEnvironment& environment, const char* what) {
    const QString text = url.toString(QUrl::FullyEncoded);
    const QString expected = origin(environment.baseURL);
    const QUrl reread(text, QUrl::TolerantMode);
    const bool sameOrigin =
        text.startsWith(expected) &&
        (text.size() == expected.size() || QStringLiteral("/?#").contains(text.at(expected.size())));
    if (!reread.isValid() || !sameOrigin || origin(reread) != expected || !reread.userInfo().isEmpty()) {
        std::fprintf(stderr, "%s leaves %s: %s\n", what, qPrintable(expected), qPrintable(text));
        FUZZ_CHECK(false);
    }
}

// Qt reads a percent-encoded noncharacter ("%EF%BF%BF") back as replacement characters in its
// decoded view of the address, so web routes compare by the address they open.
bool sameRoute(const OrvaneRoute& a, const OrvaneRoute& b) {
    if (a.kind() == OrvaneRoute::Kind::web && b.kind() == OrvaneRoute::Kind::web)
        return a.url().toString(QUrl::FullyEncoded) == b.url().toString(QUrl::FullyEncoded);
    return a == b;
}

void checkRoute(const std::optional<OrvaneRoute>& route, const ServerEnvironment& environment,
                const char* what) {
    if (!route)
        return;
    if (route->kind() == OrvaneRoute::Kind::web)
        checkOnServer(route->url(), environment, what);
    if (OrvaneRoute::isRecordKind(route->kind())) {
        FUZZ_CHECK(!route->id().isEmpty());
        FUZZ_CHECK(route->id() != QStringLiteral(".") && route->id() != QStringLiteral(".."));
    }
    // Every route is kept (recent items, restored windows) and read back as itself.
    const OrvaneRoute reread = OrvaneCoding::decode<OrvaneRoute>(OrvaneCoding::encode(*route));
    FUZZ_CHECK(sameRoute(reread, *route));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QUrl link(text);

    for (const ServerEnvironment& environment : environments()) {
        checkRoute(OrvaneRoute::fromPath(text, environment), environment, "a web path");
        checkRoute(OrvaneRoute::fromDeepLink(link, environment), environment, "an orvane link");
        if (const auto url = WebAddresses::webURLForAppPath(environment, text))
            checkOnServer(*url, environment, "an application path");
        using WebHandoff::WebPage;
        for (const WebPage& page : {WebPage::settings(text), WebPage::help(text), WebPage::invoice(text),
                                    WebPage::invoiceEditor(text)}) {
            checkOnServer(WebHandoff::url(page, environment), environment, "a web page");
        }
        if (linkMatchesServer(link, environment) && link.scheme().toLower() != QStringLiteral("mailto")) {
            const QUrl reread(link.toString(QUrl::FullyEncoded), QUrl::TolerantMode);
            FUZZ_CHECK(reread.host().toLower() == environment.baseURL.host().toLower());
        }
    }

    // A parameter written the way a link writes it is read back exactly.
    const qsizetype half = text.size() / 2;
    const QString name = text.left(half);
    const QString value = text.mid(half);
    if (!name.isEmpty() && name != QStringLiteral("a") && name.isValidUtf16() && value.isValidUtf16()) {
        const QString query = QStringLiteral("a=1&") + QString::fromLatin1(QUrl::toPercentEncoding(name)) +
                              QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
        FUZZ_CHECK(OrvaneRoute::queryValue(query, name) == value);
    }
    OrvaneRoute::queryValue(text, QStringLiteral("q"));

    // A stored route as JSON.
    try {
        const OrvaneRoute route = OrvaneCoding::decode<OrvaneRoute>(bytes);
        FUZZ_CHECK(sameRoute(OrvaneCoding::decode<OrvaneRoute>(OrvaneCoding::encode(route)), route));
    } catch (const DecodingError&) {
    }
    return 0;
}
