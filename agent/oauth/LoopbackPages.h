#pragma once

// The HTTP of the sign-in's listener: the request line it reads, the redirect's values it takes
// from it, and the short pages it answers with.

#include <optional>
#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace orvane {

// A request is read up to the end of its request line, and no further than this.
inline constexpr qsizetype loopbackMaxRequestBytes = 8192;
// Where the start addresses stand: "/start/<key>".
inline constexpr QLatin1StringView loopbackStartPathPrefix{"/start/"};

struct LoopbackCallback {
    std::optional<QString> code;
    QString state;
    std::optional<QString> error;
    std::optional<QString> errorDescription;
    friend bool operator==(const LoopbackCallback&, const LoopbackCallback&) = default;
};

struct LoopbackAnswer {
    QByteArray status; // "200 OK", "400 Bad Request" or "404 Not Found"
    QByteArray page;
    std::optional<LoopbackCallback> callback;
};

struct LoopbackPages {
    static const QByteArray& connected();
    static const QByteArray& notConnected();
    static const QByteArray& expired();
    static const QByteArray& notFound();
    // A tab of a sign-in that connected, answered after it was over.
    static const QByteArray& alreadyConnected();
};

QByteArray loopbackPage(const QString& title, const QString& body);
QByteArray loopbackHTTPResponse(const QByteArray& status, const QByteArray& page);
// A "302 Found" to `location`, with no body.
QByteArray loopbackRedirectResponse(const QUrl& location);
// The request target of a GET's request line, read from the first 8 KiB.
std::optional<QString> loopbackRequestTarget(const QByteArray& request);
// The answer for one request's bytes to a wait for the redirect to `path` carrying `state`, or
// one of `states`.
LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QString& state);
LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QStringList& states);
// The key of the start address a GET asks for ("/start/<key>"), if it asks for one.
std::optional<QString> loopbackStartKey(const QByteArray& request);

} // namespace orvane
