#pragma once

#include "api/core/APIError.h"
#include "api/core/Cancellation.h"
#include "platform/Resend.h"

#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QUrl>

class QNetworkAccessManager;

namespace orvane {

// Header fields in the order they were set. Setting a name again replaces the earlier
// value wherever it stood; names compare without regard to case.
class HeaderList {
public:
    void set(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    std::optional<QByteArray> value(const QByteArray& name) const;
    const QList<std::pair<QByteArray, QByteArray>>& pairs() const { return m_pairs; }

private:
    QList<std::pair<QByteArray, QByteArray>> m_pairs;
};

// An HTTP answer's status line and headers.
struct HTTPResponse {
    int status = 0;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;

    std::optional<QString> header(const QByteArray& name) const;
};

struct HTTPRequest {
    QUrl url;
    QByteArray method = "GET";
    HeaderList headers;
    std::optional<QByteArray> body;
    double timeout = 15.0; // seconds without progress before the transfer gives up
    // Seconds the whole exchange may take, redirects included, however steadily its bytes come;
    // 0: no limit but the time-out without progress. Passing it fails as a time-out.
    double deadline = 0;
    int maxRedirects = 10;
    std::optional<qint64> maxResponseBytes; // the reply is cut off once it passes this
    // Whether the network stack may send it again by itself when its connection closes before
    // the answer begins: a server that already acted on a plain creation would act on it twice,
    // so such a request is sent again only while none of it has gone out, and otherwise fails
    // with the lost connection. A repeatable one the stack left at one copy, the transfer sends
    // once more itself.
    Resend resend = Resend::byMethod;
};

// How one transfer ended: an HTTP answer, or a failure without one.
struct HTTPOutcome {
    enum class Failure { none, cancelled, transport, responseTooLarge };
    Failure failure = Failure::none;
    URLError error;
    HTTPResponse response;
    QByteArray body;
};

// One request with its redirects, on a network manager that keeps no cookies or cache (none:
// the process-wide one).
// Redirects are followed by hand: never to another scheme than http(s), never from https
// down to http, and without "Authorization" or "x-workspace-id" once the host changes.
QCoro::Task<HTTPOutcome> performTransfer(QNetworkAccessManager* network, HTTPRequest request,
                                         CancellationToken cancel = {});

// The process-wide network manager, made on first use: no cookie storage, no disk cache. None
// when the network module cannot be loaded.
QNetworkAccessManager* sharedNetworkAccessManager();

} // namespace orvane
