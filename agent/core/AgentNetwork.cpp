#include "agent/core/AgentNetwork.h"

#include "api/core/NetworkRequests.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace orvane {

QNetworkAccessManager* agentURLSession() {
    static QPointer<QNetworkAccessManager> session;
    if (!session)
        session = makeEphemeralNetworkAccessManager(QCoreApplication::instance());
    return session;
}

HTTPRequest agentRequest(const QUrl& url, const QByteArray& method) {
    HTTPRequest request;
    request.url = url;
    request.method = method;
    request.timeout = agentRequestTimeout;
    return request;
}

} // namespace orvane
