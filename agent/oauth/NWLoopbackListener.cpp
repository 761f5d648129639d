#include "agent/oauth/NWLoopbackListener.h"

#include "agent/core/AgentLog.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/auth/MobileHandoff.h"
#include "platform/NetworkModule.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <QFile>
#include <QIODevice>
#include <QtEndian>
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
    return loopbackAnswer(request, path, QStringList{state});
}

LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QStringList& states) {
    const LoopbackAnswer notFound{QByteArrayLiteral("404 Not Found"), LoopbackPages::notFound(),
                                  std::nullopt};
    const std::optional<QString> target = loopbackRequestTarget(request);
    if (!target)
        return notFound;
    const std::optional<LoopbackCallbackParts> parts = loopbackCallbackParts(*target);
    if (!parts || parts->path != path)
        return notFound;
    const std::optional<QString> given = queryValue(parts->query, u"state"_s);
    if (!given || !states.contains(*given)) {
        qCInfo(AgentLog::oauth()) << "Loopback callback with a different state ignored";
        return {QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired(), std::nullopt};
    }
    LoopbackCallback callback{queryValue(parts->query, u"code"_s), *given,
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

namespace {

// One "ADDRESS:PORT" of a kernel table: 8 hex digits of IPv4, or 32 of IPv6, each group of 8 the
// bytes of the address in network order printed as a number of this machine; the port in hex.
// An IPv6 end gives its IPv4 address only when it is a mapped one.
std::optional<std::pair<quint32, quint16>> tableEnd(const QByteArray& text) {
    const qsizetype colon = text.indexOf(':');
    if (colon != 8 && colon != 32)
        return std::nullopt;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 0xffff)
        return std::nullopt;
    quint8 bytes[16];
    for (qsizetype group = 0; group < colon / 8; ++group) {
        const quint32 word = text.mid(group * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + group * 4, &word, 4);
    }
    const quint8* ipv4 = bytes;
    if (colon == 32) {
        static const quint8 mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(bytes, mapped, 12) != 0)
            return std::nullopt;
        ipv4 = bytes + 12;
    }
    return std::pair{qFromBigEndian<quint32>(ipv4), quint16(port)};
}

constexpr int timeWaitState = 6; // TCP_TIME_WAIT

// The kernel's answer for the one socket with these ends (a lookup by its address pair, not a
// dump of the table); none when it gives no such socket or cannot be asked (`asked` false).
std::optional<uint> diagSocketOwner(const LoopbackConnectionEnds& ends, bool* asked) {
    *asked = false;
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return std::nullopt;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    message.request.id.idiag_sport = htons(ends.localPort);
    message.request.id.idiag_dport = htons(ends.remotePort);
    message.request.id.idiag_src[0] = htonl(ends.localAddress);
    message.request.id.idiag_dst[0] = htonl(ends.remoteAddress);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    std::optional<uint> owner;
    if (::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
        ssize_t(sizeof message)) {
        // The kernel answers a lookup while it takes the request: the answer is there already.
        alignas(nlmsghdr) char buffer[8192];
        const ssize_t size = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        *asked = size > 0;
        const auto* reply = reinterpret_cast<const nlmsghdr*>(buffer);
        if (size > 0 && NLMSG_OK(reply, size) && reply->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
            reply->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
            const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(reply));
            // The lookup falls back on a listening socket of the port: only the connection counts.
            // An IPv6 socket gives its IPv4 ends mapped, in the last word.
            const int word = found->idiag_family == AF_INET6 ? 3 : 0;
            if (found->idiag_state != timeWaitState && found->idiag_inode != 0 &&
                found->id.idiag_sport == htons(ends.localPort) &&
                found->id.idiag_dport == htons(ends.remotePort) &&
                found->id.idiag_src[word] == htonl(ends.localAddress) &&
                found->id.idiag_dst[word] == htonl(ends.remoteAddress))
                owner = found->idiag_uid;
        }
    }
    ::close(fd);
    return owner;
}

} // namespace

std::optional<uint> loopbackSocketOwner(const QByteArray& table, const LoopbackConnectionEnds& ends) {
    // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid …"
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8)
            continue;
        const auto local = tableEnd(fields[1]);
        const auto remote = tableEnd(fields[2]);
        if (!local || !remote || local->first != ends.localAddress || local->second != ends.localPort ||
            remote->first != ends.remoteAddress || remote->second != ends.remotePort)
            continue;
        // A connection in TIME_WAIT is no one's any more (the kernel shows it as root's), and a
        // new one may take its ends; nor is one its program has closed (no inode), which can
        // read nothing.
        bool ok = false;
        if ((fields[3].toInt(&ok, 16) == timeWaitState && ok) || fields.size() < 10 || fields[9] == "0")
            continue;
        const uint owner = fields[7].toUInt(&ok);
        if (ok)
            return owner;
    }
    return std::nullopt;
}

std::optional<uint> loopbackSocketOwner(const LoopbackConnectionEnds& ends, bool* looked) {
    bool asked = false;
    if (const std::optional<uint> owner = diagSocketOwner(ends, &asked))
        return owner;
    // The kernel gives "no such socket" and "no module for TCP here" alike. When it finds the
    // other end of the same connection (the caller's own, say), it could look and the socket is
    // gone; else the tables tell, which with many sockets takes far longer.
    const LoopbackConnectionEnds otherEnd{ends.remoteAddress, ends.remotePort, ends.localAddress,
                                          ends.localPort};
    if (asked && diagSocketOwner(otherEnd, &asked)) {
        if (looked)
            *looked = true;
        return std::nullopt;
    }
    asked = false;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue; // no table (no IPv6, say): nothing connected through it
        asked = true;
        if (const std::optional<uint> owner = loopbackSocketOwner(file.readAll(), ends))
            return owner;
    }
    if (looked)
        *looked = asked;
    return std::nullopt;
}

bool NWLoopbackListener::otherUserAsked(const LoopbackConnectionEnds& asking) {
    // The asking process's socket has the listener's ends the other way round.
    bool looked = true;
    const std::optional<uint> owner =
        loopbackSocketOwner(LoopbackConnectionEnds{asking.remoteAddress, asking.remotePort,
                                                   asking.localAddress, asking.localPort},
                            &looked);
    // Neither the kernel nor its tables could be read (no descriptor left, say): no one is
    // trusted with the page.
    if (!looked)
        return true;
    return owner && *owner != ::getuid();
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

QUrl NWLoopbackListener::startAddress(const QUrl& page, const QString& state) {
    if (!m_server)
        return {};
    const QString token = MobileHandoff::makeCodeVerifier();
    m_starts.insert(token, StartAddress{page, state, 0});
    return QUrl(u"http://127.0.0.1:"_s + QString::number(m_port) + startPathPrefix + token);
}

void NWLoopbackListener::withdrawStartAddress(const QUrl& address) {
    const QString path = address.path();
    if (path.startsWith(startPathPrefix))
        m_starts.remove(path.mid(startPathPrefix.size()));
}

void NWLoopbackListener::checkStartAddresses() {
    if (m_pendingFailure)
        std::rethrow_exception(std::exchange(m_pendingFailure, nullptr));
    if (!m_server)
        throw MCPOAuthError::cancelled();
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
    if (std::optional<QByteArray> start = answerStart(connection.bytes, socket)) {
        socket->write(*start);
    } else {
        LoopbackAnswer reply = answer(connection.bytes);
        if (reply.callback && m_accepted && *reply.callback == *m_accepted) {
            reply.callback.reset(); // the same redirect again (a reload): answered alike, kept once
        } else if (reply.callback && (m_accepted || !mayFinish(reply.callback->state))) {
            // Another page of this sign-in answered first (a second Connect's, or the same page
            // consented again): the sign-in goes on with that one.
            qCInfo(AgentLog::oauth()) << "A redirect for a sign-in answered already ignored";
            reply = {QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired(), std::nullopt};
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
    if (callback)
        deliver(*callback);
}

void NWLoopbackListener::endSignIn(std::exception_ptr failure) {
    m_starts.clear();
    m_expected.reset();
    m_pending.reset();
    if (m_waiter)
        failWaiter(failure);
    else
        m_pendingFailure = failure;
}

std::optional<QByteArray> NWLoopbackListener::answerStart(const QByteArray& bytes, QIODevice* socket) {
    const std::optional<QString> key = loopbackStartKey(bytes);
    if (!key)
        return std::nullopt;
    const auto found = m_starts.find(*key);
    if (found == m_starts.end())
        return std::nullopt; // not one of ours: not found
    // Only a program of this user may have the consent page: the person's browser is one, and
    // a program of another user that read the address off the command line is not.
    if (m_otherUser) {
        NetworkModule* module = networkModule();
        const int fd = module ? int(module->socketDescriptor(socket)) : -1;
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t localSize = sizeof local;
        socklen_t remoteSize = sizeof remote;
        // A connection without ends any more (reset already) cannot read the answer.
        if (fd >= 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) == 0 &&
            m_otherUser(LoopbackConnectionEnds{ntohl(local.sin_addr.s_addr), ntohs(local.sin_port),
                                               ntohl(remote.sin_addr.s_addr), ntohs(remote.sin_port)})) {
            qCInfo(AgentLog::oauth()) << "Loopback start address asked for by another user; sign-in stopped";
            endSignIn(std::make_exception_ptr(startAddressForeign()));
            return loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
        }
    }
    if (++found->uses == 1) {
        // A page opened after the sign-in was answered could only be answered too late.
        if (m_accepted)
            return loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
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
    QStringList states{m_expected->state};
    for (const StartAddress& start : m_starts)
        states.append(start.state);
    return loopbackAnswer(request, m_expected->path, states);
}

bool NWLoopbackListener::mayFinish(const QString& state) const {
    // A page no browser came to for its start address was not the person's to answer.
    bool ofAStart = false;
    for (const StartAddress& start : m_starts) {
        if (start.state != state)
            continue;
        if (start.uses == 1)
            return true;
        ofAStart = true;
    }
    return !ofAStart && m_expected && m_expected->state == state;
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
    m_accepted.reset();
    m_expected = Expected{path, state};
    if (m_pendingFailure)
        std::rethrow_exception(std::exchange(m_pendingFailure, nullptr));
    if (m_pending && mayFinish(m_pending->state)) {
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
