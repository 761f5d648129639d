#include "agent/oauth/NWLoopbackListener.h"

#include "agent/core/AgentLog.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/auth/MobileHandoff.h"
#include "platform/NetworkModule.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <net/if.h>
#include <netinet/in.h>
#include <QFile>
#include <QIODevice>
#include <QtEndian>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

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

const QByteArray& LoopbackPages::alreadyConnected() {
    static const QByteArray page =
        loopbackPage(QStringLiteral("Orvane is connected"),
                     QStringLiteral("Orvane for Linux is connected. You can close this tab."));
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

// The kernel's TCP states (include/net/tcp_states.h).
enum TcpState {
    established = 1,
    timeWait = 6,
    closed = 7, // TCP_CLOSE
    closeWait = 8,
    lastAck = 9,
    closing = 11,
};

// An inet_diag answer as a socket of IPv4 ends, when it is one (an IPv6 socket's ends mapped).
std::optional<LoopbackSocket> diagSocket(const inet_diag_msg& found) {
    const auto address = [&found](const __be32* words) -> std::optional<quint32> {
        if (found.idiag_family == AF_INET)
            return ntohl(words[0]);
        if (found.idiag_family == AF_INET6 && words[0] == 0 && words[1] == 0 && words[2] == htonl(0xffff))
            return ntohl(words[3]);
        return std::nullopt;
    };
    const std::optional<quint32> local = address(found.id.idiag_src);
    const std::optional<quint32> remote = address(found.id.idiag_dst);
    if (!local || !remote)
        return std::nullopt;
    return LoopbackSocket{
        LoopbackConnectionEnds{*local, ntohs(found.id.idiag_sport), *remote, ntohs(found.id.idiag_dport)},
        int(found.idiag_state), found.idiag_uid, found.idiag_inode != 0};
}

// A netlink socket for sock_diag, closed with its owner; its answers come while the request is
// taken or read, so a wait for more than a second is a kernel that does not answer.
class DiagSocket {
public:
    DiagSocket()
        : m_fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {
        const timeval limit{1, 0};
        if (m_fd >= 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~DiagSocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DiagSocket(const DiagSocket&) = delete;
    DiagSocket& operator=(const DiagSocket&) = delete;

    // Sends one request and reads its answers up to the last; none on any error.
    template <class Message>
    std::optional<QList<LoopbackSocket>> ask(Message& message, bool dump) {
        if (m_fd < 0)
            return std::nullopt;
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        message.header.nlmsg_len = sizeof message;
        message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        message.header.nlmsg_flags = NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0);
        message.header.nlmsg_seq = ++m_sequence;
        if (::sendto(m_fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                     sizeof kernel) != ssize_t(sizeof message))
            return std::nullopt;
        QList<LoopbackSocket> sockets;
        // A kernel writes up to 32 KiB at a time; a longer buffer never cuts an answer short.
        std::vector<nlmsghdr> buffer(65536 / sizeof(nlmsghdr));
        for (;;) {
            iovec part{buffer.data(), buffer.size() * sizeof(nlmsghdr)};
            msghdr received{};
            received.msg_iov = &part;
            received.msg_iovlen = 1;
            ssize_t size = ::recvmsg(m_fd, &received, 0);
            if (size < 0 && errno == EINTR)
                continue;
            if (size <= 0 || (received.msg_flags & MSG_TRUNC))
                return std::nullopt;
            for (const nlmsghdr* reply = buffer.data(); NLMSG_OK(reply, size);
                 reply = NLMSG_NEXT(reply, size)) {
                if (reply->nlmsg_seq != m_sequence)
                    continue;
                if (reply->nlmsg_type == NLMSG_ERROR)
                    return std::nullopt; // "no such socket" for a lookup; no TCP module; no rights
                if (reply->nlmsg_type == NLMSG_DONE) {
                    const bool whole = reply->nlmsg_len < NLMSG_LENGTH(sizeof(int)) ||
                                       *static_cast<const int*>(NLMSG_DATA(reply)) == 0;
                    return whole ? std::optional(sockets) : std::nullopt;
                }
                if (reply->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                    reply->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                    if (const auto socket = diagSocket(*static_cast<const inet_diag_msg*>(NLMSG_DATA(reply))))
                        sockets.append(*socket);
                    if (!dump)
                        return sockets; // a lookup answers with one socket and no end mark
                }
            }
        }
    }

private:
    int m_fd = -1;
    quint32 m_sequence = 0;
};

// The loopback device's index: a socket bound to it (SO_BINDTODEVICE) is found by an exact
// lookup only when the lookup names the device, which finds an unbound socket too.
unsigned loopbackInterface() {
    // Not kept while unknown: the name is looked up through a socket, which a process out of
    // descriptors cannot open.
    static unsigned index = 0;
    if (index == 0)
        index = ::if_nametoindex("lo");
    return index;
}

// The one socket with these ends (as it sees them), looked up by its address pair: none when
// the kernel lists none (a lookup that finds no connection may give a listener of the port).
std::optional<LoopbackSocket> diagLookup(DiagSocket& kernel, const LoopbackConnectionEnds& ends) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    message.request.id.idiag_sport = htons(ends.localPort);
    message.request.id.idiag_dport = htons(ends.remotePort);
    message.request.id.idiag_src[0] = htonl(ends.localAddress);
    message.request.id.idiag_dst[0] = htonl(ends.remoteAddress);
    message.request.id.idiag_if = loopbackInterface();
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    const std::optional<QList<LoopbackSocket>> found = kernel.ask(message, false);
    if (!found || found->isEmpty() || found->first().ends != ends)
        return std::nullopt;
    return found->first();
}

// Every socket of one family whose ports are the connection's, either way round, whatever it is
// bound to: a dump filtered by the kernel on the ports (the bytecode `ss` sends for
// "( sport = A and dport = B ) or ( sport = B and dport = A )").
std::optional<QList<LoopbackSocket>> diagDump(DiagSocket& kernel, int family, quint16 a, quint16 b) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
        rtattr attribute;
        // Each test goes on by `yes` bytes when it holds and `no` when not; a port follows its
        // test; landing just past the end keeps the socket, four bytes further drops it.
        inet_diag_bc_op code[9];
    } message{};
    static_assert(sizeof message.code == 36);
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    message.attribute.rta_type = INET_DIAG_REQ_BYTECODE;
    message.attribute.rta_len = sizeof message.attribute + sizeof message.code;
    const inet_diag_bc_op code[9] = {
        {INET_DIAG_BC_S_EQ, 8, 20}, {0, 0, a},  // 0: sport = A, else to 20
        {INET_DIAG_BC_D_EQ, 8, 12}, {0, 0, b},  // 8: dport = B, else to 20
        {INET_DIAG_BC_JMP, 4, 20},              // 16: kept
        {INET_DIAG_BC_S_EQ, 8, 20}, {0, 0, b},  // 20: sport = B, else dropped
        {INET_DIAG_BC_D_EQ, 8, 12}, {0, 0, a}}; // 28: dport = A, else dropped; 36: kept
    std::memcpy(message.code, code, sizeof code);
    return kernel.ask(message, true);
}

} // namespace

QList<LoopbackSocket> loopbackTableSockets(const QByteArray& table) {
    // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode …"
    QList<LoopbackSocket> sockets;
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 10)
            continue;
        const auto local = tableEnd(fields[1]);
        const auto remote = tableEnd(fields[2]);
        bool stateRead = false;
        bool ownerRead = false;
        const int state = fields[3].toInt(&stateRead, 16);
        const uint owner = fields[7].toUInt(&ownerRead);
        if (!local || !remote || !stateRead || !ownerRead)
            continue;
        sockets.append(LoopbackSocket{
            {local->first, local->second, remote->first, remote->second}, state, owner, fields[9] != "0"});
    }
    return sockets;
}

LoopbackAsker loopbackAsker(const QList<LoopbackSocket>& sockets, const LoopbackConnectionEnds& listenerEnd,
                            uint person) {
    const LoopbackConnectionEnds asking = listenerEnd.reversed();
    std::optional<LoopbackSocket> asker;
    std::optional<LoopbackSocket> own;
    for (const LoopbackSocket& socket : sockets) {
        // A connection in TIME_WAIT is no one's any more (the kernel shows it as root's), and a
        // new one may take its ends.
        if (socket.state == timeWait)
            continue;
        if (socket.ends == asking && (!asker || socket.held))
            asker = socket;
        else if (socket.ends == listenerEnd)
            own = socket;
    }
    if (asker && asker->held)
        return asker->owner == person ? LoopbackAsker::person : LoopbackAsker::otherUser;
    // One its program closed (no inode) reads nothing.
    if (asker)
        return LoopbackAsker::gone;
    // Without the asking socket the listener's end tells: its peer sent its FIN (it closed, or
    // shut its sending side, and then it would be listed), or the connection is over.
    if (own &&
        (own->state == closeWait || own->state == lastAck || own->state == closing || own->state == closed))
        return LoopbackAsker::gone;
    // Still established (or not listed at all): the asker is there, and the list does not show it.
    return LoopbackAsker::unfound;
}

LoopbackSocketSources LoopbackSocketSources::system() {
    return {[](const LoopbackConnectionEnds& listenerEnd) { return loopbackKernelSockets(listenerEnd); },
            {u"/proc/net/tcp"_s, u"/proc/net/tcp6"_s}};
}

std::optional<QList<LoopbackSocket>> loopbackKernelSockets(const LoopbackConnectionEnds& listenerEnd,
                                                           bool lookUpFirst) {
    DiagSocket kernel;
    if (lookUpFirst) {
        // The asking socket found at once (held, or closed by its program) is the whole answer:
        // no other live socket has its ends.
        if (const std::optional<LoopbackSocket> asker = diagLookup(kernel, listenerEnd.reversed());
            asker && asker->state != timeWait)
            return QList<LoopbackSocket>{*asker};
        // Nor is more needed once its FIN has come: whoever it was is given nothing.
        if (const std::optional<LoopbackSocket> own = diagLookup(kernel, listenerEnd);
            own && (own->state == closeWait || own->state == lastAck || own->state == closing))
            return QList<LoopbackSocket>{*own};
    }
    // Else every socket with the connection's ports is listed, in both families, whatever its
    // device or address; with many sockets on the computer that takes milliseconds.
    QList<LoopbackSocket> sockets;
    for (const int family : {AF_INET, AF_INET6}) {
        const std::optional<QList<LoopbackSocket>> listed =
            diagDump(kernel, family, listenerEnd.localPort, listenerEnd.remotePort);
        if (!listed)
            return std::nullopt;
        sockets += *listed;
    }
    return sockets;
}

LoopbackAsker loopbackAsker(const LoopbackConnectionEnds& listenerEnd, const LoopbackSocketSources& sources) {
    const uint person = ::getuid();
    if (sources.kernel) {
        if (const std::optional<QList<LoopbackSocket>> sockets = sources.kernel(listenerEnd))
            return loopbackAsker(*sockets, listenerEnd, person);
    }
    // The tables list every socket too, but take far longer to read with many of them.
    QList<LoopbackSocket> sockets;
    for (qsizetype i = 0; i < sources.tables.size(); ++i) {
        QFile file(sources.tables[i]);
        if (!file.open(QIODevice::ReadOnly)) {
            if (i == 0)
                return LoopbackAsker::unchecked; // IPv4's, where the listener's end stands
            continue;                            // no IPv6 here: nothing connected through it
        }
        sockets += loopbackTableSockets(file.readAll());
    }
    if (sources.tables.isEmpty())
        return LoopbackAsker::unchecked;
    return loopbackAsker(sockets, listenerEnd, person);
}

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
    if (!m_ended)
        m_ended = false;
    answerHeld();
    // Answered connections are left to close by themselves: their page may still be on its way.
    m_lingering.clear();
    m_starts.clear();
    m_signInKeys.clear();
    m_signInStates.clear();
    m_signInPath.clear();
    m_ended.reset();
    m_decided = false;
    m_otherUserSinceCheck = false;
    m_pendingFailure = nullptr;
    m_expected.reset();
    m_pending.reset();
    m_accepted.reset();
    failWaiter(std::make_exception_ptr(MCPOAuthError::cancelled()));
}

void NWLoopbackListener::finishSignIn(bool connected) {
    if (!m_server) {
        stop();
        return;
    }
    // A sign-in that ended itself (a start address used twice, say) did not connect.
    m_ended = m_ended.value_or(true) && connected;
    m_decided = false;
    m_starts.clear();
    m_pendingFailure = nullptr;
    m_expected.reset();
    m_pending.reset();
    m_accepted.reset();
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

QString NWLoopbackListener::startAddressForeignAfterCheck() {
    return u"Another user's program on this computer asked for the sign-in link after the sign-in was "
           u"checked. It was given nothing, and this computer stays connected."_s;
}

MCPOAuthError NWLoopbackListener::startAddressUnchecked(bool looked) {
    if (looked)
        return MCPOAuthError::authorizationDenied(
            u"invalid_request"_s,
            u"Orvane could not check which program asked for the sign-in link: this computer lists no "
            u"program at the other end of its connection, so this sign-in was stopped. Press Connect "
            u"to try again."_s);
    return MCPOAuthError::authorizationDenied(
        u"invalid_request"_s,
        u"Orvane could not check which program asked for the sign-in link, because it could not read "
        u"this computer's network connections, so this sign-in was stopped. Quit and reopen Orvane, "
        u"then press Connect again. If this keeps happening, make sure Orvane may read "
        u"/proc/net/tcp."_s);
}

QUrl NWLoopbackListener::startAddress(const QUrl& page, const QString& state) {
    if (!m_server || m_ended)
        return {};
    const QString token = MobileHandoff::makeCodeVerifier();
    m_starts.insert(token, StartAddress{page, state, 0});
    m_signInKeys.insert(token);
    m_signInStates.append(state);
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
    m_decided = true;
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

    std::optional<LoopbackCallback> callback;
    bool held = false;
    QByteArray response;
    if (m_ended) {
        response = lateAnswer(connection.bytes)
                       .value_or(loopbackHTTPResponse(QByteArrayLiteral("404 Not Found"),
                                                      LoopbackPages::notFound()));
    } else if (std::optional<QByteArray> start = answerStart(connection.bytes, socket, &held)) {
        response = *start;
    } else if (!held) {
        LoopbackAnswer reply = answer(connection.bytes);
        if (reply.callback && m_accepted && *reply.callback == *m_accepted) {
            reply.callback.reset(); // the same redirect again (a reload): answered alike, kept once
        } else if (reply.callback && m_accepted) {
            // Another page of this sign-in answered too (a second Connect's, or the same page
            // consented again): the sign-in goes on with the first, and this tab learns how it
            // ended once it has.
            qCInfo(AgentLog::oauth()) << "A redirect for a sign-in answered already held until its end";
            reply.callback.reset();
            held = true;
        } else if (reply.callback && !mayFinish(reply.callback->state)) {
            qCInfo(AgentLog::oauth()) << "A redirect of a page no browser came to ignored";
            reply = {QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired(), std::nullopt};
        } else if (reply.callback) {
            m_accepted = reply.callback;
        }
        response = loopbackHTTPResponse(reply.status, reply.page);
        callback = std::move(reply.callback);
    }
    if (held) {
        m_lingering.emplace(connection.serial, Lingering{socket, true});
        // A browser that gives up closes; what it sent is all there is.
        NetworkModule* module = networkModule();
        module->watchSocket(
            socket, socket, [socket] { socket->deleteLater(); }, nullptr);
        return;
    }
    m_lingering.emplace(connection.serial, Lingering{socket, false});
    respond(socket, response, peerClosed);
    // The sign-in may go on (and stop the listener) from here: the answer has been written.
    if (callback)
        deliver(*callback);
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
    if (!m_ended)
        return;
    const QByteArray response = endedAnswer();
    for (auto& [serial, lingering] : m_lingering) {
        if (!lingering.held)
            continue;
        lingering.held = false;
        if (QIODevice* socket = lingering.socket)
            respond(socket, response, false);
    }
}

QByteArray NWLoopbackListener::endedAnswer() const {
    if (m_ended.value_or(false))
        return loopbackHTTPResponse(QByteArrayLiteral("200 OK"), LoopbackPages::alreadyConnected());
    return loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
}

std::optional<QByteArray> NWLoopbackListener::lateAnswer(const QByteArray& bytes) const {
    if (const std::optional<QString> key = loopbackStartKey(bytes)) {
        if (m_signInKeys.contains(*key))
            return endedAnswer();
        return std::nullopt;
    }
    if (m_signInPath.isEmpty())
        return std::nullopt;
    const LoopbackAnswer reply = loopbackAnswer(bytes, m_signInPath, m_signInStates);
    if (reply.callback)
        return endedAnswer();
    // A redirect of no sign-in of this listener is answered as while one runs.
    if (reply.status.startsWith("400"))
        return loopbackHTTPResponse(reply.status, reply.page);
    return std::nullopt;
}

void NWLoopbackListener::endSignIn(std::exception_ptr failure) {
    m_starts.clear();
    m_expected.reset();
    m_pending.reset();
    m_ended = false;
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

std::optional<QByteArray> NWLoopbackListener::answerStart(const QByteArray& bytes, QIODevice* socket,
                                                          bool* held) {
    const std::optional<QString> key = loopbackStartKey(bytes);
    if (!key)
        return std::nullopt;
    const auto found = m_starts.find(*key);
    if (found == m_starts.end())
        return std::nullopt; // not one of ours: not found
    if (m_decided) {
        // The sign-in's outcome is decided: the address leads nowhere any more, and whoever asks
        // learns how the sign-in ended once it has. Another user's program is told of all the
        // same.
        if (m_whoAsked && asker(socket) == LoopbackAsker::otherUser) {
            qCInfo(AgentLog::oauth()) << "Loopback start address asked for by another user after the check";
            m_otherUserSinceCheck = true;
        }
        *held = true;
        return std::nullopt;
    }
    const QByteArray refused =
        loopbackHTTPResponse(QByteArrayLiteral("400 Bad Request"), LoopbackPages::expired());
    // Only a program of this user may have the consent page: the person's browser is one, and a
    // program of another user that read the address off the command line is not. A program
    // that cannot be told is not given it either.
    const LoopbackAsker who = m_whoAsked ? asker(socket) : LoopbackAsker::person;
    switch (who) {
    case LoopbackAsker::person:
        break;
    case LoopbackAsker::otherUser:
        qCInfo(AgentLog::oauth()) << "Loopback start address asked for by another user; sign-in stopped";
        endSignIn(std::make_exception_ptr(startAddressForeign()));
        return refused;
    case LoopbackAsker::gone:
        // It reads nothing, and was given nothing: the address is still the browser's.
        qCInfo(AgentLog::oauth()) << "Loopback start address asked for by a connection closed already";
        return refused;
    case LoopbackAsker::unfound:
    case LoopbackAsker::unchecked:
        qCWarning(AgentLog::oauth())
            << "Loopback start address asked for by a program that could not be told;"
               " sign-in stopped";
        endSignIn(std::make_exception_ptr(startAddressUnchecked(who == LoopbackAsker::unfound)));
        return refused;
    }
    if (++found->uses == 1) {
        // A page opened after the sign-in was answered could only be answered too late: the tab
        // learns how the sign-in ended once it has.
        if (m_accepted) {
            *held = true;
            return std::nullopt;
        }
        return loopbackRedirectResponse(found->page);
    }
    // Someone else has the address (it stood on a command line): the consent page this one
    // leads to may already be theirs, so no redirect of this sign-in is trusted any more.
    qCInfo(AgentLog::oauth()) << "Loopback start address used twice; sign-in stopped";
    endSignIn(std::make_exception_ptr(startAddressReused()));
    return refused;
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
    m_signInPath = path;
    m_signInStates.append(state);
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
