#include "agent/core/AgentNetwork.h"

#include "api/core/NetworkRequests.h"

#include <QCoreApplication>

namespace orvane {

QNetworkAccessManager* agentURLSession() {
    static NetworkManagerPointer session;
    if (!session.get())
        session = NetworkManagerPointer(makeEphemeralNetworkAccessManager(QCoreApplication::instance()));
    return session.get();
}

HTTPRequest agentRequest(const QUrl& url, const QByteArray& method) {
    HTTPRequest request;
    request.url = url;
    request.method = method;
    request.timeout = agentRequestTimeout;
    return request;
}

} // namespace orvane
