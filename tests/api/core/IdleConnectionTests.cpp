// A server that closes kept-alive connections when idle, and a write that starts just as it does.

#include "api/core/OrvaneClient.h"

#include "tests/support/Await.h"
#include "tests/support/UndeclaredWrites.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

class FixedToken : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override {
        std::optional<QString> token = QStringLiteral("tok");
        co_return token;
    }
};

// Answers the first request of each connection and keeps the connection open. A later request on
// the same connection finds it closed, as when the server's idle close crossed it on the way:
// the connection goes without a word and nothing of the request is acted on. With `dropAfterRead`
// a request to it is acted on and then its connection drops before the answer.
class IdleClosingServer : public QObject {
public:
    IdleClosingServer() {
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
                socket->setParent(this);
                auto served = std::make_shared<int>(0);
                auto pending = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket, served, pending] { fromClient(socket, *served, *pending); });
            }
        });
        m_listener.listen(QHostAddress::LocalHost, 0);
    }
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_listener.serverPort())); }

    QStringList actedOn; // "POST /api/things", in the order acted on
    QString dropAfterRead;

private:
    void fromClient(QTcpSocket* socket, int& served, QByteArray& pending) {
        pending += socket->readAll();
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            const QList<QByteArray> lines = pending.left(end).split('\n');
            for (const QByteArray& line : lines) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (pending.size() < end + 4 + length)
                return;
            const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
            const QString request = QString::fromLatin1(words.value(0) + ' ' + words.value(1));
            pending.remove(0, end + 4 + length);
            if (served++ > 0) { // closed while idle: the request reaches no one
                socket->abort();
                return;
            }
            actedOn.append(request);
            if (request.endsWith(dropAfterRead) && !dropAfterRead.isEmpty()) {
                socket->abort();
                return;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
        }
    }

    QTcpServer m_listener;
};

} // namespace

// After a read has left its connection open, each kind of request is sent next. A read finds the
// connection closed and goes again on a fresh one; a plain creation is never put on the kept-alive
// connection, so it reaches the service once and is answered; a creation the service may have read
// before its connection dropped is never sent twice, and fails as lost.
TEST(IdleConnections, AWriteNeverFailsForAConnectionTheServiceHadClosed) {
    const struct {
        const char* name;
        HTTPMethod method;
        const char* path;
        bool answered;
    } cases[] = {
        {"a read", HTTPMethod::get, "/things", true},
        {"a plain creation", HTTPMethod::post, "/things", true},
        {"a creation that may have been read", HTTPMethod::post, "/lost", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IdleClosingServer server;
        server.dropAfterRead = QStringLiteral("/api/lost");
        const auto client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                                 ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                                 std::make_shared<FixedToken>());
        await(client->sendDiscardingBody(Endpoint::get("/ready")));
        Endpoint next = c.method == HTTPMethod::get ? Endpoint::get(c.path)
                                                    : test::undeclaredEmptyObject(c.method, c.path);
        const QString request = wireText(c.method) + QStringLiteral(" /api") + c.path;
        bool failed = false;
        try {
            await(client->sendDiscardingBody(std::move(next)));
        } catch (const APIError& error) {
            failed = true;
            EXPECT_TRUE(error.isLostInTransit()) << error.what();
        }
        EXPECT_EQ(failed, !c.answered);
        EXPECT_EQ(server.actedOn.count(request), 1) << server.actedOn.join(", ").toStdString();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
