/*
 * Turns bytes arriving on loopback sockets into recorded requests and writes scripted answers
 * back, driven by Qt's event loop. Bytes gather per socket until a whole request is there; it is
 * recorded, then its answer is chosen at once, though writing it may wait for a delay and then a
 * hold. The socket can be gone by then, so the writers check it first. A socket the server closes
 * after accepting it for reading goes into m_closing before the close, because the disconnect
 * handler counts any other as closed by the client.
 */
#include "tests/support/TestHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <utility>

namespace orvane::test {

QString RecordedRequest::path() const {
    const qsizetype mark = target.indexOf('?');
    return QString::fromLatin1(mark < 0 ? target : target.left(mark));
}

QString RecordedRequest::query() const {
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1));
}

// Names match whatever their case, and the first of several equal headers wins.
std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void AnswerHold::release() {
    // Set before the waiting writes run, and the list is emptied first: a write that calls
    // whenReleased() again then runs at once instead of growing the list being walked, and a
    // second release repeats nothing.
    m_released = true;
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const auto& write : waiting)
        write();
}

void AnswerHold::whenReleased(std::function<void()> write) {
    if (m_released)
        write();
    else
        m_waiting.append(std::move(write));
}

void cutAnswerOnce(std::function<bool(const RecordedRequest&)>& when, const RecordedRequest& request,
                   ScriptedResponse& response) {
    // `when` is asked last, so a predicate that counts its calls sees successes with a body only.
    // Streamed answers keep their bytes in `pieces`, not `body`, and pass uncut unless a body is
    // set too.
    if (!when || response.raw || response.status / 100 != 2 || response.body.isEmpty() || !when(request))
        return;
    when = nullptr;
    // Five bytes become two; answer() takes Content-Length from what is left, so the client sees a
    // complete answer.
    response.body.truncate(response.body.size() / 2);
}

ScriptedResponse ScriptedResponse::json(int status, const QByteArray& body,
                                        QList<std::pair<QByteArray, QByteArray>> headers) {
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    response.headers = std::move(headers);
    response.headers.prepend({"Content-Type", "application/json"});
    return response;
}

TestHttpServer::TestHttpServer(QObject* parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
    // Port 0 lets the system pick a free one, so servers running side by side don't collide;
    // port() reads it back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl TestHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

quint16 TestHttpServer::port() const {
    return m_server.serverPort();
}

void TestHttpServer::enqueue(ScriptedResponse response) {
    m_queue.append(std::move(response));
}

void TestHttpServer::setHandler(std::function<ScriptedResponse(const RecordedRequest&)> handler) {
    m_handler = std::move(handler);
}

void TestHttpServer::refuseConnections(int times) {
    // Replaces what was left of an earlier count rather than adding to it.
    m_refusals = times;
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
        if (socket->state() != QAbstractSocket::ConnectedState || m_closing.contains(socket))
            continue;
        // Noted before the close, since the disconnected signal may come from within
        // disconnectFromHost().
        m_closing.append(socket);
        socket->disconnectFromHost();
    }
}

void TestHttpServer::cutRequestBodies(std::function<bool(const RecordedRequest&)> matches,
                                      qsizetype afterBytes, int times) {
    m_cutMatches = std::move(matches);
    m_cutAfter = afterBytes;
    m_cuts = times;
}

void TestHttpServer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // refuseConnections() finds the open sockets among this object's children, so they must be
        // moved here from the listening server.
        socket->setParent(this);
        if (m_refusals > 0) {
            --m_refusals;
            // A refused socket gets neither reader nor counter, so it never shows in
            // closedByClient().
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->abort();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (!m_closing.removeOne(socket))
                ++m_closedByClient;
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadable(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        // An unfinished head stays in the buffer and is parsed afresh when more bytes come.
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": with it found at 100 and a Content-Length of 20,
        // the request takes 124 bytes, and what follows belongs to the next one.
        const qsizetype total = headerEnd + 4 + contentLength;
        if (buffer.size() < total) {
            const qsizetype bodySoFar = buffer.size() - headerEnd - 4;
            // Reached only while the body is incomplete, so a request that arrives whole in one
            // read is answered and uses up no cut. The predicate sees the head with an empty body,
            // and a cut request is not recorded.
            if (m_cuts > 0 && bodySoFar >= m_cutAfter && m_cutMatches && m_cutMatches(request)) {
                --m_cuts;
                m_buffers.remove(socket);
                m_closing.append(socket);
                socket->abort();
            }
            return;
        }
        request.body = buffer.mid(headerEnd + 4, contentLength);
        buffer.remove(0, total);
        // Recorded before answering, so a handler already finds this request in requests().
        m_requests.append(request);
        answer(socket, request);
    }
}

void TestHttpServer::answer(QTcpSocket* socket, const RecordedRequest& request) {
    ScriptedResponse response;
    if (!m_queue.isEmpty())
        response = m_queue.takeFirst();
    else if (m_handler)
        response = m_handler(request);
    else
        response = ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");

    QPointer<QTcpSocket> guarded(socket);
    auto write = [this, guarded, response] {
        if (!guarded)
            return;
        if (response.dropConnection || response.resetConnection) {
            if (response.resetConnection) {
                // A linger of nothing makes the close a reset.
                const linger now{1, 0};
                ::setsockopt(static_cast<int>(guarded->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now,
                             sizeof now);
            }
            m_closing.append(guarded);
            guarded->abort();
            return;
        }
        if (response.raw) {
            m_closing.append(guarded);
            guarded->write(*response.raw);
            guarded->flush();
            guarded->disconnectFromHost();
            return;
        }
        if (!response.pieces.isEmpty()) {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
            for (const auto& [name, value] : response.headers)
                head += name + ": " + value + "\r\n";
            head += "Transfer-Encoding: chunked\r\n\r\n";
            guarded->write(head);
            guarded->flush();
            writePieces(guarded, response, 0);
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        for (const auto& [name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        out += response.body;
        guarded->write(out);
        guarded->flush();
    };
    std::function<void()> send = write;
    if (response.hold) {
        // The hold may outlive the server: a late release writes nothing.
        QPointer<TestHttpServer> self(this);
        send = [self, hold = response.hold, write] {
            hold->whenReleased([self, write] {
                if (self)
                    write();
            });
        };
    }
    // The delay runs first and the hold is asked afterwards: a hold released during a 50 ms delay
    // still leaves the answer to go at 50 ms.
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
}

void TestHttpServer::writePieces(QPointer<QTcpSocket> socket, ScriptedResponse response, qsizetype index) {
    if (!socket)
        return;
    // The zero-size chunk ends a chunked body; leaving it out is what lets the client see the
    // stream as unfinished.
    if (index == response.pieces.size()) {
        if (response.dropAfterPieces) {
            m_closing.append(socket);
            socket->abort();
        } else {
            socket->write("0\r\n\r\n");
            socket->flush();
        }
        return;
    }
    const auto piece = response.pieces[index];
    QPointer<TestHttpServer> self(this);
    auto write = [self, socket, response, index, piece] {
        if (!self || !socket)
            return;
        // An empty piece writes nothing, as its zero size would end the body early; it serves as a
        // pause. Sizes are hexadecimal, so 26 bytes go out under "1a".
        if (!piece.bytes.isEmpty()) {
            socket->write(QByteArray::number(piece.bytes.size(), 16) + "\r\n" + piece.bytes + "\r\n");
            socket->flush();
        }
        self->writePieces(socket, response, index + 1);
    };
    // The next piece's timer starts only once this one is written, so delays add up and a held
    // piece keeps back all that follow.
    QTimer::singleShot(piece.delayMs, this, [piece, write] {
        if (piece.hold)
            piece.hold->whenReleased(write);
        else
            write();
    });
}

} // namespace orvane::test
