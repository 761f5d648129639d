#include "agent/oauth/NWLoopbackListener.h"

#include "agent/core/AgentLog.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/auth/MobileHandoff.h"
#include "platform/NetworkModule.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <QIODevice>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

LoopbackAsker NWLoopbackListener::whoAsked(const LoopbackConnectionEnds& listenerEnd) {
    return loopbackAsker(listenerEnd);
}

// ---- the listener ----------------------------------------------------------------------------

NWLoopbackListener::NWLoopbackListener(AgentClock clock, QObject* parent, PeerCheck whoAsked)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_whoAsked(std::move(whoAsked)) {}

NWLoopbackListener::~NWLoopbackListener() {
    stop();
}

qintptr NWLoopbackListener::socketDescriptor() const {
    return m_server ? m_server->socketDescriptor() : -1;
}

std::unique_ptr<NetworkListener> NWLoopbackListener::bind(quint16 port, QString* failure) {
    NetworkModule* module = networkModule(failure);
    if (!module)
        return nullptr;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *failure = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    // Without it, a connection this side closed first (a stop, a cut) holds the port in
    // TIME_WAIT for a minute. Linux still refuses the port while another socket listens on it;
    // SO_REUSEPORT, which would not, stays off.
    const int reuse = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0) {
        *failure = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The longest queue the system allows: a connection waiting in it is neither accepted nor
    // cut, and a flood would hold the queue past the idle limit.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        *failure = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<NetworkListener> server = module->listen(fd, failure);
    if (!server)
        ::close(fd);
    return server;
}

quint16 NWLoopbackListener::start(const QList<quint16>& ports) {
    stop();
    for (quint16 port : ports) {
        QString failure;
        std::unique_ptr<NetworkListener> server = bind(port, &failure);
        if (!server) {
            qCInfo(AgentLog::oauth()).noquote()
                << QStringLiteral("Loopback port %1 unavailable: %2").arg(port).arg(failure);
            continue;
        }
        server->newConnection = [this] {
            m_pendingConnection = true;
            accept();
        };
        m_server = std::move(server);
        m_port = port;
        return port;
    }
    throw MCPOAuthError::loopbackUnavailable();
}

void NWLoopbackListener::stop() {
    m_lateAnswers.cancel();
    m_server.reset();
    m_pendingConnection = false;
    m_port = 0;
    const QList<QIODevice*> sockets = m_connections.keys();
    for (QIODevice* socket : sockets)
        cut(socket);
    // Tabs held for the sign-in's end learn that it ended without connecting, unless it did.
    m_signIn.stop();
    answerHeld();
    // Answered connections are left to close by themselves: their page may still be on its way.
    m_lingering.clear();
    m_signIn.reset();
    m_pendingFailure = nullptr;
    m_pending.reset();
    failWaiter(std::make_exception_ptr(MCPOAuthError::cancelled()));
}

void NWLoopbackListener::finishSignIn(bool connected) {
    if (!m_server) {
        stop();
        return;
    }
    m_signIn.finish(connected);
    m_pendingFailure = nullptr;
    m_pending.reset();
    failWaiter(std::make_exception_ptr(MCPOAuthError::cancelled()));
    answerHeld();
    m_lateAnswers.cancel();
    m_lateAnswers = CancellationSource();
    runLateAnswers(QPointer<NWLoopbackListener>(this), m_clock, m_lateAnswers.token());
}

QCoro::Task<void> NWLoopbackListener::runLateAnswers(QPointer<NWLoopbackListener> self, AgentClock clock,
                                                     CancellationToken token) {
    try {
        co_await clock.sleep(lateAnswerTime, token);
    } catch (...) {
        co_return; // stopped, or started again
    }
    if (self)
        self->stop();
}

QUrl NWLoopbackListener::startAddress(const QUrl& page, const QString& state) {
    if (!m_server || m_signIn.hasEnded())
        return {};
    const QString token = MobileHandoff::makeCodeVerifier();
    m_signIn.addStart(token, page, state);
    return QUrl(u"http://127.0.0.1:"_s + QString::number(m_port) + startPathPrefix + token);
}

void NWLoopbackListener::withdrawStartAddress(const QUrl& address) {
    const QString path = address.path();
    if (path.startsWith(startPathPrefix))
        m_signIn.withdrawStart(path.mid(startPathPrefix.size()));
}

void NWLoopbackListener::checkStartAddresses() {
    if (m_pendingFailure)
        std::rethrow_exception(std::exchange(m_pendingFailure, nullptr));
    if (!m_server)
        throw MCPOAuthError::cancelled();
    m_signIn.decide();
}

void NWLoopbackListener::cut(QIODevice* socket) {
    auto found = m_connections.find(socket);
    if (found != m_connections.end()) {
        found->idle.cancel();
        delete found->limit;
        m_connections.erase(found);
    }
    socket->disconnect(this);
    if (NetworkModule* module = networkModule())
        module->abortSocket(socket);
    socket->deleteLater();
}

int NWLoopbackListener::heldTabCount() const {
    return int(std::count_if(m_lingering.begin(), m_lingering.end(),
                             [](const auto& entry) { return entry.second.held && entry.second.socket; }));
}

int NWLoopbackListener::openConnections() {
    std::erase_if(m_lingering, [](const auto& entry) { return entry.second.socket.isNull(); });
    return int(m_connections.size() + m_lingering.size());
}

bool NWLoopbackListener::makeRoom(int keep) {
    while (openConnections() > keep) {
        // An answered one whose page is on its way; else the oldest that has sent nothing; else
        // the oldest. None accepted in this turn or the one before (the event loop may not have
        // read its request yet), none whose page is still being written.
        const auto answered = std::find_if(m_lingering.begin(), m_lingering.end(), [](const auto& entry) {
            return entry.second.socket && !entry.second.held && entry.second.socket->bytesToWrite() == 0;
        });
        QIODevice* idle = nullptr;
        quint64 idleSerial = 0;
        QIODevice* oldest = nullptr;
        quint64 oldestSerial = 0;
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
            if (m_turn - it->turn < 2)
                continue;
            if (it->bytes.isEmpty() && (!idle || it->serial < idleSerial)) {
                idle = it.key();
                idleSerial = it->serial;
            }
            if (!oldest || it->serial < oldestSerial) {
                oldest = it.key();
                oldestSerial = it->serial;
            }
        }
        if (answered != m_lingering.end() && (!idle || answered->first < idleSerial)) {
            QIODevice* socket = answered->second.socket;
            m_lingering.erase(answered);
            // Unread bytes at the close would reset the connection and drop the page with them.
            socket->readAll();
            if (NetworkModule* module = networkModule())
                module->abortSocket(socket);
            socket->deleteLater();
            continue;
        }
        if (!idle && !oldest)
            return false; // looked at again in the next turn
        cut(idle ? idle : oldest);
    }
    return true;
}

void NWLoopbackListener::nextTurn() {
    if (m_turnDue)
        return;
    m_turnDue = true;
    QTimer::singleShot(0, this, [this] {
        m_turnDue = false;
        ++m_turn;
        m_acceptedThisTurn = 0;
        accept();
    });
}

void NWLoopbackListener::watchIdle(QIODevice* socket, Connection& connection) {
    connection.idle.cancel();
    connection.idle = CancellationSource();
    runIdleTimer(QPointer<NWLoopbackListener>(this), m_clock, socket, connection.serial,
                 connection.idle.token());
}

QCoro::Task<void> NWLoopbackListener::runIdleTimer(QPointer<NWLoopbackListener> self, AgentClock clock,
                                                   QIODevice* socket, quint64 serial,
                                                   CancellationToken token) {
    try {
        co_await clock.sleep(idleLimit, token);
    } catch (...) {
        co_return; // it spoke, was answered or was closed
    }
    if (!self)
        co_return;
    const auto found = self->m_connections.constFind(socket);
    if (found != self->m_connections.constEnd() && found->serial == serial)
        self->cut(socket);
}

void NWLoopbackListener::accept() {
    NetworkModule* module = networkModule();
    while (m_server && m_pendingConnection) {
        // A burst is taken a few at a time, so that the event loop reads the requests of those
        // taken before more come; the rest wait in the kernel's queue, holding no descriptor
        // of this process.
        if (m_acceptedThisTurn >= acceptsPerTurn || !makeRoom(maxConnections - 1)) {
            nextTurn();
            return;
        }
        // The server keeps one accepted connection at most: the next, if any, is announced anew.
        m_pendingConnection = false;
        QIODevice* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        ++m_acceptedThisTurn;
        nextTurn();
        auto* limit = new QTimer;
        limit->setSingleShot(true);
        // Whatever came within the limit is the request; nothing at all is an empty one.
        connect(limit, &QTimer::timeout, this, [this, socket] { handle(socket); });
        Connection& connection =
            *m_connections.insert(socket, Connection{{}, limit, m_nextSerial++, {}, m_turn});
        watchIdle(socket, connection);
        connect(socket, &QIODevice::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QIODevice::readChannelFinished, this, [this, socket] { handle(socket, true); });
        module->watchSocket(socket, this, nullptr, [this, socket] { handle(socket, true); });
        limit->start(requestTimeLimit);
        readFrom(socket);
    }
}

void NWLoopbackListener::readFrom(QIODevice* socket) {
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    const QByteArray more = socket->read(maxRequestBytes - found->bytes.size());
    if (more.isEmpty())
        return;
    found->bytes += more;
    watchIdle(socket, *found);
    // The request line is all that is read: up to its line end, or the size limit.
    if (found->bytes.contains('\n') || found->bytes.size() >= maxRequestBytes)
        handle(socket);
}

void NWLoopbackListener::handle(QIODevice* socket, bool peerClosed) {
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return; // answered already
    // What the socket still holds counts, up to the limit.
    found->bytes += socket->read(maxRequestBytes - found->bytes.size());
    Connection connection = *found;
    m_connections.erase(found);
    delete connection.limit;
    connection.idle.cancel();
    socket->disconnect(this);

    LoopbackReply reply = m_signIn.reply(
        connection.bytes, [this, socket] { return m_whoAsked ? asker(socket) : LoopbackAsker::person; });
    if (reply.ended)
        endSignIn(reply.ended);
    const bool held = !reply.response;
    if (held) {
        m_lingering.emplace(connection.serial, Lingering{socket, true});
        // A browser that gives up closes; what it sent is all there is.
        NetworkModule* module = networkModule();
        module->watchSocket(
            socket, socket, [socket] { socket->deleteLater(); }, nullptr);
        return;
    }
    m_lingering.emplace(connection.serial, Lingering{socket, false});
    respond(socket, *reply.response, peerClosed);
    // The sign-in may go on (and stop the listener) from here: the answer has been written.
    if (reply.callback)
        deliver(*reply.callback);
}

void NWLoopbackListener::respond(QIODevice* socket, const QByteArray& response, bool peerClosed) {
    socket->write(response);
    // The browser closes first ("Connection: close"); a browser that does not is cut off.
    NetworkModule* module = networkModule();
    auto* grace = new QTimer(socket);
    grace->setSingleShot(true);
    QObject::connect(grace, &QTimer::timeout, socket, [module, socket] {
        module->abortSocket(socket);
        socket->deleteLater();
    });
    module->watchSocket(
        socket, socket, [socket] { socket->deleteLater(); }, nullptr);
    QObject::connect(socket, &QIODevice::readChannelFinished, socket,
                     [module, socket] { module->disconnectSocket(socket); });
    grace->start(closeGrace);
    if (peerClosed)
        module->disconnectSocket(socket);
}

void NWLoopbackListener::answerHeld() {
    if (!m_signIn.hasEnded())
        return;
    const QByteArray response = m_signIn.endedAnswer();
    for (auto& [serial, lingering] : m_lingering) {
        if (!lingering.held)
            continue;
        lingering.held = false;
        if (QIODevice* socket = lingering.socket)
            respond(socket, response, false);
    }
}

void NWLoopbackListener::endSignIn(std::exception_ptr failure) {
    m_signIn.end();
    m_pending.reset();
    answerHeld();
    if (m_waiter)
        failWaiter(failure);
    else
        m_pendingFailure = failure;
}

LoopbackAsker NWLoopbackListener::asker(QIODevice* socket) const {
    NetworkModule* module = networkModule();
    const int fd = module ? int(module->socketDescriptor(socket)) : -1;
    const auto ends = [fd]() -> std::optional<LoopbackConnectionEnds> {
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t localSize = sizeof local;
        socklen_t remoteSize = sizeof remote;
        if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0)
            return std::nullopt;
        return LoopbackConnectionEnds{ntohl(local.sin_addr.s_addr), ntohs(local.sin_port),
                                      ntohl(remote.sin_addr.s_addr), ntohs(remote.sin_port)};
    };
    // A connection without ends any more (reset already) cannot read the answer.
    const std::optional<LoopbackConnectionEnds> listenerEnd = ends();
    if (!listenerEnd)
        return LoopbackAsker::gone;
    const LoopbackAsker asker = m_whoAsked(*listenerEnd);
    // One reset while it was looked for is not listed at all.
    if (asker == LoopbackAsker::unfound && !ends())
        return LoopbackAsker::gone;
    return asker;
}

void NWLoopbackListener::deliver(const LoopbackCallback& callback) {
    if (m_waiter) {
        SharedOutcome<LoopbackCallback> waiter = *m_waiter;
        m_waiter.reset();
        waiter.setValue(callback);
        return;
    }
    m_pending = callback;
}

void NWLoopbackListener::failWaiter(std::exception_ptr error) {
    if (!m_waiter)
        return;
    SharedOutcome<LoopbackCallback> waiter = *m_waiter;
    m_waiter.reset();
    waiter.setError(std::move(error));
}

QCoro::Task<void> NWLoopbackListener::runTimer(QPointer<NWLoopbackListener> self, AgentClock clock,
                                               std::chrono::milliseconds timeout, CancellationToken token,
                                               SharedOutcome<LoopbackCallback> waiter) {
    try {
        co_await clock.sleep(timeout, token);
    } catch (...) {
        co_return; // the wait ended first
    }
    if (!self || !self->m_waiter || !self->m_waiter->sameAs(waiter))
        co_return;
    self->failWaiter(std::make_exception_ptr(MCPOAuthError::authorizationTimedOut()));
}

QCoro::Task<LoopbackCallback> NWLoopbackListener::waitForCallback(QString path, QString state,
                                                                  std::chrono::milliseconds timeout,
                                                                  CancellationToken cancel) {
    m_signIn.expect(path, state);
    if (m_pendingFailure)
        std::rethrow_exception(std::exchange(m_pendingFailure, nullptr));
    if (m_pending && m_signIn.mayFinish(m_pending->state)) {
        LoopbackCallback callback = *m_pending;
        m_pending.reset();
        m_signIn.take(callback);
        co_return callback;
    }
    // A wait left over from an earlier flow ends rather than hanging.
    failWaiter(std::make_exception_ptr(MCPOAuthError::cancelled()));
    SharedOutcome<LoopbackCallback> waiter;
    m_waiter = waiter;
    CancellationSource timerStop;
    runTimer(QPointer<NWLoopbackListener>(this), m_clock, timeout, timerStop.token(), waiter);
    const QMetaObject::Connection onCancel = cancel.onCancelled(this, [this, waiter] {
        if (m_waiter && m_waiter->sameAs(waiter))
            failWaiter(std::make_exception_ptr(MCPOAuthError::cancelled()));
    });
    std::exception_ptr failure;
    std::optional<LoopbackCallback> callback;
    try {
        callback = co_await waiter;
    } catch (...) {
        failure = std::current_exception();
    }
    timerStop.cancel();
    QObject::disconnect(onCancel);
    if (failure)
        std::rethrow_exception(failure);
    LoopbackCallback result = *callback;
    co_return result;
}

} // namespace orvane