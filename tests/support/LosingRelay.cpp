#include "tests/support/LosingRelay.h"

#include <QTcpSocket>

#include <sys/socket.h>

namespace orvane::test {

// One client connection and its own connection to the server. Requests are read off the
// client's stream only to know which one the next answer belongs to; the bytes pass as they
// came.
struct LosingRelay::Link {
    QTcpSocket* client = nullptr;
    QTcpSocket* server = nullptr;
    QByteArray pending;    // client bytes not yet read as a whole request
    bool loseNext = false; // the request last sent loses its answer
};

LosingRelay::LosingRelay(QUrl target, QObject* parent)
    : QObject(parent)
    , m_target(std::move(target)) {
    connect(&m_listener, &QTcpServer::newConnection, this, &LosingRelay::onConnection);
    m_listener.listen(QHostAddress::LocalHost, 0);
}

LosingRelay::~LosingRelay() {
    for (Link* link : std::as_const(m_links))
        delete link;
}

QUrl LosingRelay::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort()));
}

void LosingRelay::loseAnswers(std::function<bool(const RecordedRequest&)> matches, int times) {
    m_matches = std::move(matches);
    m_times = times;
}

void LosingRelay::onConnection() {
    while (QTcpSocket* client = m_listener.nextPendingConnection()) {
        auto* link = new Link;
        link->client = client;
        link->server = new QTcpSocket(this);
        client->setParent(this);
        m_links.append(link);
        connect(client, &QTcpSocket::readyRead, this, [this, link] { fromClient(link); });
        connect(link->server, &QTcpSocket::readyRead, this, [this, link] { fromServer(link); });
        connect(client, &QTcpSocket::disconnected, this, [this, link] { close(link, false); });
        connect(link->server, &QTcpSocket::disconnected, this, [this, link] { close(link, false); });
        link->server->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_target.port()));
    }
}

void LosingRelay::fromClient(Link* link) {
    const QByteArray bytes = link->client->readAll();
    link->pending += bytes;
    // Each whole request decides whether its answer is lost.
    for (;;) {
        const qsizetype headerEnd = link->pending.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QList<QByteArray> lines = link->pending.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        if (link->pending.size() < headerEnd + 4 + length)
            break;
        request.body = link->pending.mid(headerEnd + 4, length);
        link->pending.remove(0, headerEnd + 4 + length);
        link->loseNext = m_times > 0 && m_matches && m_matches(request);
        if (link->loseNext)
            --m_times;
    }
    link->server->write(bytes);
}

void LosingRelay::fromServer(Link* link) {
    const QByteArray bytes = link->server->readAll();
    if (link->loseNext) {
        // The server has acted and answered: the client never hears of it.
        ++m_lost;
        close(link, true);
        return;
    }
    link->client->write(bytes);
}

void LosingRelay::close(Link* link, bool reset) {
    if (!m_links.removeOne(link))
        return;
    if (reset) {
        // A reset, not an orderly close: no linger, so the peer sees the connection torn.
        const linger abrupt{1, 0};
        ::setsockopt(static_cast<int>(link->client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abrupt,
                     sizeof abrupt);
    }
    // Either side closing closes the other; an orderly close lets written bytes go first.
    link->client->disconnect(this);
    link->server->disconnect(this);
    if (reset) {
        link->client->abort();
        link->server->abort();
    } else {
        link->client->disconnectFromHost();
        link->server->disconnectFromHost();
    }
    link->client->deleteLater();
    link->server->deleteLater();
    delete link;
}

} // namespace orvane::test
