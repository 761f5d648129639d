#include "agent/oauth/NWLoopbackListener.h"

#include "agent/core/AgentLog.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/auth/MobileHandoff.h"
#include "api/core/NetworkModule.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <QFile>
#include <QIODevice>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// ---- pages and answers -----------------------------------------------------------------------

QByteArray loopbackPage(const QString& title, const QString& body) {
    return QByteArrayLiteral("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta "
                             "name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>") +
           title.toUtf8() +
           QStringLiteral(" \u00b7 Orvane</title><style>body{font:16px -apple-system,system-ui,sans-serif;"
                          "margin:15vh auto;max-width:28rem;padding:0 1.5rem;color:#1d1d1f}@media "
                          "(prefers-color-scheme:dark){body{background:#1d1d1f;color:#f5f5f7}}h1{font-size:"
                          "1.4rem}</style></head><body><h1>")
               .toUtf8() +
           title.toUtf8() + QByteArrayLiteral("</h1><p>") + body.toUtf8() +
           QByteArrayLiteral("</p></body></html>");
}

const QByteArray& LoopbackPages::connected() {
    static const QByteArray page = loopbackPage(
        QStringLiteral("You\u2019re connected"),
        QStringLiteral("Orvane for Linux can now answer your lead forms. Return to Orvane to choose which "
                       "forms it watches."));
    return page;
}

const QByteArray& LoopbackPages::notConnected() {
    static const QByteArray page =
        loopbackPage(QStringLiteral("Not connected"),
                     QStringLiteral("Orvane for Linux was not connected. Return to Orvane to try again."));
    return page;
}

const QByteArray& LoopbackPages::expired() {
    static const QByteArray page = loopbackPage(QStringLiteral("This sign-in has expired"),
                                                QStringLiteral("Return to Orvane and press Connect again."));
    return page;
}

const QByteArray& LoopbackPages::notFound() {
    static const QByteArray page =
        loopbackPage(QStringLiteral("Not found"), QStringLiteral("Return to Orvane."));
    return page;
}

QByteArray loopbackHTTPResponse(const QByteArray& status, const QByteArray& page) {
    return QByteArrayLiteral("HTTP/1.1 ") + status +
           QByteArrayLiteral("\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ") +
           QByteArray::number(page.size()) +
           QByteArrayLiteral("\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n") + page;
}

QByteArray loopbackRedirectResponse(const QUrl& location) {
    return QByteArrayLiteral("HTTP/1.1 302 Found\r\nLocation: ") + location.toEncoded() +
           QByteArrayLiteral("\r\nContent-Length: 0\r\nCache-Control: no-store\r\nReferrer-Policy: "
                             "no-referrer\r\nConnection: close\r\n\r\n");
}

std::optional<QString> loopbackRequestTarget(const QByteArray& request) {
    QString text = QString::fromUtf8(request.left(NWLoopbackListener::maxRequestBytes));
    while (text.startsWith("\r\n"_L1))
        text.remove(0, 2);
    const qsizetype end = text.indexOf("\r\n"_L1);
    const QString line = end < 0 ? text : text.left(end);
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || words.first() != "GET"_L1)
        return std::nullopt;
    return words.at(1);
}

namespace {

struct LoopbackCallbackParts {
    QString path;
    QMap<QString, QString> query; // the first occurrence of each name
};

std::optional<LoopbackCallbackParts> loopbackCallbackParts(const QString& target) {
    const QUrl url(QStringLiteral("http://127.0.0.1") + target, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    LoopbackCallbackParts parts{url.path(QUrl::FullyDecoded), {}};
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return parts;
    // The redirect's query is form-encoded (RFC 6749, appendix B): "+" is a space, as
    // authorization servers write the spaces of an error_description.
    auto decode = [](const QString& raw) {
        QByteArray bytes = raw.toUtf8();
        bytes.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
    };
    for (const QString& item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QString name = decode(equals < 0 ? item : item.left(equals));
        if (parts.query.contains(name))
            continue;
        parts.query.insert(name, decode(equals < 0 ? QString() : item.mid(equals + 1)));
    }
    return parts;
}

std::optional<QString> queryValue(const QMap<QString, QString>& query, const QString& name) {
    const auto found = query.constFind(name);
    if (found == query.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QString& state) {
    const LoopbackAnswer notFound{QByteArrayLiteral("404 Not Found"), LoopbackPages::notFound(),
                                  std::nullopt};
    const std::optional<QString> target = loopbackRequestTarget(request);
    if (!target)
        return notFound;
    const std::optional<LoopbackCallbackParts> parts = loopbackCallbackParts(*target);
    if (!parts || parts->path != path)
        return notFound;
    const std::optional<QString> given = queryValue(parts->query, u"state"_s);
    if (!given || *given != state) {
        qCInfo(AgentLog::oauth()) << "Loopback callback with a different state ignored";
        return {QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired(), std::nullopt};
    }
    LoopbackCallback callback{queryValue(parts->query, u"code"_s), state,
                              queryValue(parts->query, u"error"_s),
                              queryValue(parts->query, u"error_description"_s)};
    const QByteArray& page = callback.error ? LoopbackPages::notConnected() : LoopbackPages::connected();
    return {QByteArrayLiteral("200 OK"), page, std::move(callback)};
}

std::optional<QString> loopbackStartKey(const QByteArray& request) {
    const std::optional<QString> target = loopbackRequestTarget(request);
    if (!target)
        return std::nullopt;
    const std::optional<LoopbackCallbackParts> parts = loopbackCallbackParts(*target);
    if (!parts || !parts->path.startsWith(NWLoopbackListener::startPathPrefix))
        return std::nullopt;
    return parts->path.mid(NWLoopbackListener::startPathPrefix.size());
}

bool loopbackForeignPeer(const QByteArray& table, quint16 port, uint uid) {
    // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid …", the
    // addresses as hex "ADDRESS:PORT"; the sockets connected to the listener are those whose
    // remote port is its port.
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        const QByteArray& remote = fields[2];
        const qsizetype colon = remote.lastIndexOf(':');
        bool ok = false;
        if (colon < 0 || remote.mid(colon + 1).toUInt(&ok, 16) != port || !ok)
            continue;
        // A connection in TIME_WAIT is no one's any more (the kernel shows it as root's): the
        // person's browser leaves one behind each time it closes first.
        if (fields[3] == "06")
            continue;
        const uint owner = fields[7].toUInt(&ok);
        if (ok && owner != uid)
            return true;
    }
    return false;
}

bool NWLoopbackListener::otherUserConnected(quint16 port) {
    const uint uid = ::getuid();
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue; // no table (no IPv6, say): nothing connected through it
        if (loopbackForeignPeer(file.readAll(), port, uid))
            return true;
    }
    return false;
}

// ---- the listener ----------------------------------------------------------------------------

NWLoopbackListener::NWLoopbackListener(AgentClock clock, QObject* parent, PeerCheck otherUser)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_otherUser(std::move(otherUser)) {}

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
    m_server.reset();
    m_pendingConnection = false;
    m_port = 0;
    const QList<QIODevice*> sockets = m_connections.keys();
    for (QIODevice* socket : sockets)
        cut(socket);
    // Answered connections are left to close by themselves: their page may still be on its way.
    m_lingering.clear();
    m_starts.clear();
    m_pendingFailure = nullptr;
    m_expected.reset();
    m_pending.reset();
    m_accepted.reset();
    failWaiter(std::make_exception_ptr(MCPOAuthError::cancelled()));
    endHold(std::make_exception_ptr(MCPOAuthError::cancelled()));
}

MCPOAuthError NWLoopbackListener::startAddressReused() {
    return MCPOAuthError::authorizationDenied(
        u"invalid_request"_s,
        u"The sign-in link was opened a second time, perhaps by another program on this "
        u"computer, so this sign-in was stopped. Press Connect to try again."_s);
}

MCPOAuthError NWLoopbackListener::startAddressForeign() {
    return MCPOAuthError::authorizationDenied(
        u"invalid_request"_s,
        u"Another user's program on this computer asked for the sign-in link, so this sign-in was "
        u"stopped. Press Connect to try again."_s);
}

MCPOAuthError NWLoopbackListener::answeredTwice() {
    return MCPOAuthError::authorizationDenied(
        u"invalid_request"_s,
        u"The sign-in was answered twice, perhaps by another program on this computer, so this "
        u"sign-in was stopped. Press Connect to try again."_s);
}

QUrl NWLoopbackListener::startAddress(const QUrl& page) {
    if (!m_server)
        return {};
    const QString token = MobileHandoff::makeCodeVerifier();
    m_starts.insert(token, StartAddress{page, false});
    return QUrl(u"http://127.0.0.1:"_s + QString::number(m_port) + startPathPrefix + token);
}

void NWLoopbackListener::withdrawStartAddress(const QUrl& address) {
    const QString path = address.path();
    if (!path.startsWith(startPathPrefix) || !m_starts.remove(path.mid(startPathPrefix.size())))
        return;
    checkHold();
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
            return entry.second.socket && entry.second.socket->bytesToWrite() == 0;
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

    std::optional<LoopbackCallback> callback;
    std::optional<MCPOAuthError> ending;
    if (std::optional<QByteArray> start = answerStart(connection.bytes)) {
        socket->write(*start);
    } else {
        LoopbackAnswer reply = answer(connection.bytes);
        if (reply.callback && m_accepted) {
            if (*reply.callback == *m_accepted) {
                reply.callback.reset(); // the same redirect again (a reload): answered alike, kept once
            } else {
                // Another consent came back for this sign-in: either may be another program's.
                qCInfo(AgentLog::oauth()) << "A second redirect with another answer; sign-in stopped";
                reply = {QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired(), std::nullopt};
                ending = answeredTwice();
            }
        } else if (reply.callback) {
            m_accepted = reply.callback;
        }
        socket->write(loopbackHTTPResponse(reply.status, reply.page));
        callback = std::move(reply.callback);
    }
    m_lingering.emplace(connection.serial, Lingering{socket});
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
    // The sign-in may go on (and stop the listener) from here: the answer has been written.
    if (ending)
        endSignIn(std::make_exception_ptr(*ending));
    else if (callback)
        deliver(*callback);
    else
        checkHold();
}

void NWLoopbackListener::endSignIn(std::exception_ptr failure) {
    m_starts.clear();
    m_expected.reset();
    m_pending.reset();
    if (m_hold)
        endHold(failure);
    else if (m_waiter)
        failWaiter(failure);
    else
        m_pendingFailure = failure;
}

std::optional<QByteArray> NWLoopbackListener::answerStart(const QByteArray& bytes) {
    const std::optional<QString> key = loopbackStartKey(bytes);
    if (!key)
        return std::nullopt;
    const auto found = m_starts.find(*key);
    if (found == m_starts.end())
        return std::nullopt; // not one of ours: not found
    // Only a program of this user may have the consent page: the person's browser is one, and
    // a program of another user that read the address off the command line is not.
    if (m_otherUser && m_otherUser(m_port)) {
        qCInfo(AgentLog::oauth()) << "Loopback start address asked for while another user was connected; "
                                     "sign-in stopped";
        endSignIn(std::make_exception_ptr(startAddressForeign()));
        return loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
    }
    if (!found->used) {
        found->used = true;
        return loopbackRedirectResponse(found->page);
    }
    // Someone else has the address (it stood on a command line): the consent page this one
    // leads to may already be theirs, so no redirect of this sign-in is trusted any more.
    qCInfo(AgentLog::oauth()) << "Loopback start address used twice; sign-in stopped";
    endSignIn(std::make_exception_ptr(startAddressReused()));
    return loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
}

LoopbackAnswer NWLoopbackListener::answer(const QByteArray& request) const {
    if (!m_expected)
        return {QByteArrayLiteral("404 Not Found"), LoopbackPages::notFound(), std::nullopt};
    return loopbackAnswer(request, m_expected->path, m_expected->state);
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

void NWLoopbackListener::endHold(std::exception_ptr error) {
    if (!m_hold)
        return;
    SharedOutcome<bool> hold = *m_hold;
    m_hold.reset();
    if (error)
        hold.setError(std::move(error));
    else
        hold.setValue(true);
}

void NWLoopbackListener::checkHold() {
    if (m_hold &&
        std::all_of(m_starts.cbegin(), m_starts.cend(), [](const StartAddress& start) { return start.used; }))
        endHold(nullptr);
}

QCoro::Task<void> NWLoopbackListener::runHoldTimer(AgentClock clock, std::chrono::milliseconds timeout,
                                                   CancellationToken token, SharedOutcome<bool> hold) {
    try {
        co_await clock.sleep(timeout, token);
    } catch (...) {
        co_return; // the hold ended first
    }
    hold.setError(std::make_exception_ptr(MCPOAuthError::authorizationTimedOut()));
}

QCoro::Task<void> NWLoopbackListener::holdStartAddresses(std::chrono::milliseconds timeout,
                                                         CancellationToken cancel) {
    if (m_pendingFailure)
        std::rethrow_exception(std::exchange(m_pendingFailure, nullptr));
    if (!m_server)
        throw MCPOAuthError::cancelled();
    if (std::all_of(m_starts.cbegin(), m_starts.cend(), [](const StartAddress& start) { return start.used; }))
        co_return;
    endHold(std::make_exception_ptr(MCPOAuthError::cancelled()));
    SharedOutcome<bool> hold;
    m_hold = hold;
    CancellationSource timerStop;
    runHoldTimer(m_clock, timeout, timerStop.token(), hold);
    const QMetaObject::Connection onCancel = cancel.onCancelled(this, [this, hold] {
        if (m_hold && m_hold->sameAs(hold))
            endHold(std::make_exception_ptr(MCPOAuthError::cancelled()));
    });
    std::exception_ptr failure;
    try {
        const bool held = co_await hold;
        (void)held;
    } catch (...) {
        failure = std::current_exception();
    }
    timerStop.cancel();
    QObject::disconnect(onCancel);
    if (m_hold && m_hold->sameAs(hold))
        m_hold.reset();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<LoopbackCallback> NWLoopbackListener::waitForCallback(QString path, QString state,
                                                                  std::chrono::milliseconds timeout,
                                                                  CancellationToken cancel) {
    m_accepted.reset();
    m_expected = Expected{path, state};
    if (m_pendingFailure)
        std::rethrow_exception(std::exchange(m_pendingFailure, nullptr));
    if (m_pending && m_pending->state == state) {
        LoopbackCallback callback = *m_pending;
        m_pending.reset();
        m_accepted = callback;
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
