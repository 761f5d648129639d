// The network module: Qt's network access, loaded the first time the application sends a
// request, opens a listener or follows the network's state.
#include "platform/NetworkModule.h"

#include <algorithm>
#include <cstring>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvane {

namespace {

// A jar that neither hands out nor keeps cookies.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Calls a copy, so that the callback may drop the object that holds it.
template <class... Args>
void call(const std::function<void(Args...)>& callback, Args... args) {
    if (const auto copy = callback)
        copy(args...);
}

class QtReply final : public NetworkReply {
public:
    explicit QtReply(QNetworkReply* reply)
        : m_reply(reply) {
        // Connected through a context of its own, so nothing reaches this object once it is gone.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context,
                         [this] { call(metaDataChanged); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, &m_context,
                         [this](qint64 sent, qint64 total) { call(uploadProgress, sent, total); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_context,
                         [this](qint64 received, qint64 total) {
                             m_received = std::max(m_received, received);
                             call(downloadProgress, received, total);
                         });
        QObject::connect(reply, &QNetworkReply::finished, &m_context, [this] { call(finished); });
        QObject::connect(reply, &QNetworkReply::requestSent, &m_context, [this] { ++m_sent; });
    }
    ~QtReply() override {
        if (!m_reply)
            return;
        // An abort reports itself at once; nobody is left to hear it.
        QObject::disconnect(m_reply, nullptr, &m_context, nullptr);
        if (!m_reply->isFinished())
            m_reply->abort();
        // Later: the reply may be inside one of its own signals.
        m_reply->deleteLater();
    }

    QIODevice* device() const override { return m_reply; }
    bool isFinished() const override { return !m_reply || m_reply->isFinished(); }
    void abort() override {
        if (m_reply)
            m_reply->abort();
    }
    QNetworkReply::NetworkError error() const override {
        if (!m_reply)
            return QNetworkReply::OperationCanceledError;
        // A body the stack may rewind no more (RewindableBody) that it would have sent again: its
        // connection closed before the answer came.
        if (m_reply->error() == QNetworkReply::ContentReSendError)
            return QNetworkReply::RemoteHostClosedError;
        // The stack ends a reply whose connection closed with nothing left to read as though it
        // were whole, even when it carried fewer bytes than its head announced.
        if (m_reply->error() == QNetworkReply::NoError && m_reply->isFinished() && isCutShort())
            return QNetworkReply::RemoteHostClosedError;
        return m_reply->error();
    }
    std::optional<int> status() const override {
        if (!m_reply)
            return std::nullopt;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }
    QList<std::pair<QByteArray, QByteArray>> headers() const override {
        QList<std::pair<QByteArray, QByteArray>> pairs;
        if (m_reply) {
            for (const auto& pair : m_reply->rawHeaderPairs())
                pairs.append({pair.first, pair.second});
        }
        return pairs;
    }

    int timesSent() const override { return m_sent; }

private:
    // A body shorter than its Content-Length. The stack drops that header when it decompresses,
    // and answers without a body (204, 304, 1xx) announce one they do not carry.
    bool isCutShort() const {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        const std::optional<int> answered = status();
        if (!length.isValid() || !answered || *answered == 204 || *answered == 304 || *answered < 200)
            return false;
        return m_received < length.toLongLong();
    }

    QPointer<QNetworkReply> m_reply;
    QObject m_context;
    int m_sent = 0;
    qint64 m_received = 0;
};

class QtListener final : public NetworkListener {
public:
    explicit QtListener(std::unique_ptr<QTcpServer> server)
        : m_server(std::move(server)) {
        QObject::connect(m_server.get(), &QTcpServer::newConnection, &m_context,
                         [this] { call(newConnection); });
    }
    ~QtListener() override { m_server->close(); }

    qintptr socketDescriptor() const override { return m_server->socketDescriptor(); }
    QIODevice* nextPendingConnection() override {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (socket)
            socket->setParent(nullptr);
        return socket;
    }

private:
    std::unique_ptr<QTcpServer> m_server;
    QObject m_context;
};

// A request body the stack may send only so many times. The stack sends a request again when its
// connection closes before the answer is whole (a kept-alive connection the server had just
// closed, one dropped while a cancel was handled, a head cut short), and rewinds the body first,
// as often as its own allowance lasts: a request buffered by the stack can go out three times or
// more. While none of the body has been read out to go, nothing of the request can have reached
// the server, so it may start over; once any of it has, it starts over only `rewinds` more times,
// and after that the stack gives up instead, with ContentReSendError, before anything goes out
// again. An empty body never tells whether it left, so it never starts over.
class RewindableBody final : public QIODevice {
public:
    RewindableBody(QByteArray bytes, int rewinds, QObject* parent)
        : QIODevice(parent)
        , m_bytes(std::move(bytes))
        , m_rewinds(rewinds) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool reset() override {
        if (m_read == 0)
            return !m_bytes.isEmpty();
        if (m_rewinds == 0)
            return false;
        --m_rewinds;
        m_read = 0;
        return true;
    }
    bool seek(qint64 position) override { return position == 0 && reset(); }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read >= m_bytes.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 count = std::min<qint64>(max, m_bytes.size() - m_read);
        std::memcpy(out, m_bytes.constData() + m_read, static_cast<size_t>(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
    int m_rewinds;
};

QAbstractSocket* asSocket(QIODevice* device) {
    return qobject_cast<QAbstractSocket*>(device);
}

} // namespace

class QtNetworkModule final : public QObject, public NetworkModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_NETWORK_MODULE_IID)
    Q_INTERFACES(orvane::NetworkModule)

public:
    QNetworkAccessManager* makeEphemeralManager(QObject* parent) override {
        auto* manager = new QNetworkAccessManager(parent);
        manager->setCookieJar(new NoCookieJar(manager));
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager->setStrictTransportSecurityEnabled(false);
        return manager;
    }

    QObject* managerObject(QNetworkAccessManager* manager) override { return manager; }

    std::unique_ptr<NetworkReply> send(QNetworkAccessManager* manager, const QUrl& url,
                                       const QByteArray& method,
                                       const QList<std::pair<QByteArray, QByteArray>>& headers,
                                       const std::optional<QByteArray>& body, Resend resend) override {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        if (!isRepeatable(method, body.has_value(), resend)) {
            // Read as it goes out, never buffered for a second sending.
            const QByteArray bytes = body.value_or(QByteArray());
            request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            // On a connection of its own, never a kept-alive one: a server closes those when idle
            // (Node after 5 s, balancers after theirs), and a request written on one whose close
            // is already on its way reaches no one, yet could not be sent again. A fresh one the
            // server has not closed; were it to close before the body went, the body starts over.
            request.setRawHeader("Connection", "close");
            auto* own = makeEphemeralManager(nullptr);
            own->setProxy(manager->proxy());
            auto* once = new RewindableBody(bytes, 0, nullptr);
            QNetworkReply* reply = own->sendCustomRequest(request, method, once);
            once->setParent(reply);
            // The connection goes with the reply.
            QObject::connect(reply, &QObject::destroyed, own, &QObject::deleteLater);
            return std::make_unique<QtReply>(reply);
        }
        if (!body)
            return std::make_unique<QtReply>(manager->sendCustomRequest(request, method));
        // Sent again by the stack once at most: with the transfer's own second sending, when the
        // stack sent it once, a request goes out at most twice.
        request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* twice = new RewindableBody(*body, 1, nullptr);
        QNetworkReply* reply = manager->sendCustomRequest(request, method, twice);
        twice->setParent(reply);
        return std::make_unique<QtReply>(reply);
    }

    std::unique_ptr<NetworkListener> listen(qintptr descriptor, QString* failure) override {
        auto server = std::make_unique<QTcpServer>();
        // The owner takes connections at its own pace: the rest wait in the kernel's queue,
        // holding no descriptor of this process.
        server->setMaxPendingConnections(1);
        if (!server->setSocketDescriptor(descriptor)) {
            if (failure)
                *failure = server->errorString();
            return nullptr;
        }
        return std::make_unique<QtListener>(std::move(server));
    }

    void abortSocket(QIODevice* socket) override {
        if (QAbstractSocket* tcp = asSocket(socket))
            tcp->abort();
    }

    qintptr socketDescriptor(QIODevice* socket) override {
        QAbstractSocket* tcp = asSocket(socket);
        return tcp ? tcp->socketDescriptor() : -1;
    }

    void disconnectSocket(QIODevice* socket) override {
        if (QAbstractSocket* tcp = asSocket(socket))
            tcp->disconnectFromHost();
    }

    void watchSocket(QIODevice* socket, QObject* context, std::function<void()> disconnected,
                     std::function<void()> failed) override {
        QAbstractSocket* tcp = asSocket(socket);
        if (!tcp)
            return;
        if (disconnected)
            connect(tcp, &QAbstractSocket::disconnected, context, std::move(disconnected));
        if (failed)
            connect(tcp, &QAbstractSocket::errorOccurred, context,
                    [failed = std::move(failed)] { failed(); });
    }

    QNetworkInformation* loadReachabilityBackend() override {
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return nullptr;
        return QNetworkInformation::instance();
    }

    QNetworkInformation::Reachability reachability(QNetworkInformation* information) override {
        return information->reachability();
    }

    void followReachability(QNetworkInformation* information, QObject* context,
                            std::function<void(QNetworkInformation::Reachability)> changed) override {
        connect(information, &QNetworkInformation::reachabilityChanged, context, std::move(changed));
    }
};

} // namespace orvane

#include "QtNetworkModule.moc"
