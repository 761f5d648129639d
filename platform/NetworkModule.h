#pragma once

// Qt's network access lives in a module of its own (backends/network), loaded the first time a
// request is sent, a listener opened or the network's state followed: mapping QtNetwork and what
// it brings (Kerberos, the proxy resolver) would cost every start several milliseconds before
// the first window. The types handed over are QtNetwork's own; only their headers are used here,
// none of their code.

#include "platform/Resend.h"

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QtPlugin>
#include <QUrl>
#include <utility>

class QIODevice;
class QNetworkAccessManager;

namespace orvane {

// One request in flight, sent as it stands: no redirect followed, no cookie or cache kept.
// Dropping it abandons the request if it still runs. Its callbacks are called on the thread that
// sent it, from the reply's own signals; a callback may drop the reply.
class NetworkReply {
public:
    virtual ~NetworkReply() = default;

    // The answer's body as it arrives (readyRead, readAll…).
    virtual QIODevice* device() const = 0;
    virtual bool isFinished() const = 0;
    virtual void abort() = 0;
    virtual QNetworkReply::NetworkError error() const = 0;
    // The HTTP status, once the answer's head has arrived.
    virtual std::optional<int> status() const = 0;
    virtual QList<std::pair<QByteArray, QByteArray>> headers() const = 0;
    // How often the whole request went out: more than once where the stack sent it again.
    virtual int timesSent() const = 0;

    std::function<void()> metaDataChanged;
    std::function<void(qint64 sent, qint64 total)> uploadProgress;
    std::function<void(qint64 received, qint64 total)> downloadProgress;
    std::function<void()> finished;
};

// A listening TCP socket made from a descriptor its owner bound. Dropping it stops listening;
// the connections it handed out stay their owners'.
class NetworkListener {
public:
    virtual ~NetworkListener() = default;

    virtual qintptr socketDescriptor() const = 0;
    // The next accepted connection (a socket the caller owns), or none.
    virtual QIODevice* nextPendingConnection() = 0;

    std::function<void()> newConnection;
};

class NetworkModule {
public:
    virtual ~NetworkModule() = default;

    // A new network manager that keeps nothing: no cookies (none sent, none accepted), no cache,
    // no redirects of its own, nothing written to disk.
    virtual QNetworkAccessManager* makeEphemeralManager(QObject* parent) = 0;
    // The manager as the QObject it is. Converted here, where its type is known: outside the
    // module even a cast would need QtNetwork's type information.
    virtual QObject* managerObject(QNetworkAccessManager* manager) = 0;
    virtual std::unique_ptr<NetworkReply> send(QNetworkAccessManager* manager, const QUrl& url,
                                               const QByteArray& method,
                                               const QList<std::pair<QByteArray, QByteArray>>& headers,
                                               const std::optional<QByteArray>& body, Resend resend) = 0;

    // Listens on `descriptor`, a bound and listening TCP socket; none with `failure` set to why.
    virtual std::unique_ptr<NetworkListener> listen(qintptr descriptor, QString* failure) = 0;
    // The connections handed out by a listener: closed at once, or once what was written is sent.
    virtual void abortSocket(QIODevice* socket) = 0;
    // The connection's descriptor, or -1 once it has none.
    virtual qintptr socketDescriptor(QIODevice* socket) = 0;
    virtual void disconnectSocket(QIODevice* socket) = 0;
    // `disconnected` once the connection has closed; `failed` when it fails. Neither after
    // `context` is gone.
    virtual void watchSocket(QIODevice* socket, QObject* context, std::function<void()> disconnected,
                             std::function<void()> failed) = 0;

    // The system's backend that reports reachability, loaded once per process; none without one.
    virtual QNetworkInformation* loadReachabilityBackend() = 0;
    virtual QNetworkInformation::Reachability reachability(QNetworkInformation* information) = 0;
    // `changed` with each reachability the system reports, until `context` is gone.
    virtual void followReachability(QNetworkInformation* information, QObject* context,
                                    std::function<void(QNetworkInformation::Reachability)> changed) = 0;
};

// The network module, loaded on first use; none when it cannot be loaded, with `error` set to why.
NetworkModule* networkModule(QString* error = nullptr);

} // namespace orvane

#define ORVANE_NETWORK_MODULE_IID "app.orvane.NetworkModule/3"
Q_DECLARE_INTERFACE(orvane::NetworkModule, ORVANE_NETWORK_MODULE_IID)
