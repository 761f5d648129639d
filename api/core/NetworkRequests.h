#pragma once

// The pieces of sending a request over Qt's network access that every transfer shares.

#include "api/core/APIError.h"
#include "api/core/HTTPTransfer.h"
#include "platform/NetworkModule.h"

#include <memory>
#include <QPointer>
#include <QUrl>

namespace orvane {

// One request sent as it stands: no redirect followed, no cookie or cache kept. None when the
// network module cannot be loaded.
std::unique_ptr<NetworkReply> sendRequest(QNetworkAccessManager* network, const QUrl& url,
                                          const HTTPRequest& request);

// A new network manager that keeps nothing: no cookies (none sent, none accepted), no cache,
// no redirects of its own (performTransfer follows them), nothing written to disk. None when the
// network module cannot be loaded.
QNetworkAccessManager* makeEphemeralNetworkAccessManager(QObject* parent);

// A network manager, until it is destroyed: none from then on.
class NetworkManagerPointer {
public:
    NetworkManagerPointer() = default;
    explicit NetworkManagerPointer(QNetworkAccessManager* manager);
    QNetworkAccessManager* get() const { return m_object ? m_manager : nullptr; }

private:
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QObject> m_object;
};

// The URL error of a reply's network failure.
URLError::Code urlErrorCode(QNetworkReply::NetworkError error);
// Failures of the connection itself, as opposed to an HTTP status Qt also reports as an error.
bool isConnectionError(QNetworkReply::NetworkError error);

bool isRedirect(int status);

// What a transfer does after one answer on its way: hand it to the caller, fail with too many
// redirects, or send the next hop, which `url` and `request` then describe. A redirect is
// followed never to another scheme than http(s), never from https down to http, without
// "Authorization" or "x-workspace-id" once it leaves `origin`, and as a GET without a body
// after a 303 (or a 301 or 302 to a POST).
enum class RedirectStep { answer, tooManyRedirects, follow };
RedirectStep nextRedirectHop(const HTTPResponse& response, int hop, const QUrl& origin, QUrl& url,
                             HTTPRequest& request);

} // namespace orvane
